#include "stack/refrindex/RefrIndexEditor.h"

#include "platform/MessageBox.h"

namespace stack {

bool EditRefractiveIndex(QWidget* owner, const board::BoardContext&, CRefractionData&,
                         const QString& caption)
{
    platform::NoteBox(owner, QStringLiteral("The refractive-index editor is not available yet."),
                      caption);
    return false;
}

}  // namespace stack

#include "views/ResultGraphLauncher.h"

#include "views/Grtest5Dlg.h"

CBoardResultList::CBoardResultList(const board::BoardContext& context)
    : m_context(context), m_files(context.resultFiles ? context.resultFiles() : QStringList())
{
}

int CBoardResultList::GetResultFileCount() const
{
    return static_cast<int>(m_files.size());
}

QString CBoardResultList::GetResultFile(int index) const
{
    return index >= 0 && index < m_files.size() ? m_files[index] : QString();
}

void CBoardResultList::RemoveResultFile(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    if (m_context.removeResultFile)
        m_context.removeResultFile(index);
}

int OpenResultGraph(const board::BoardContext& context)
{
    CBoardResultList list(context);
    CGrtest5Dlg dlg(&list, context.owner);
    // Every listed file was dropped while it was read, each with its message: an empty chart
    // would show nothing, and the board's list, now empty, no longer offers "Diagram".
    if (list.GetResultFileCount() == 0)
        return QDialog::Rejected;
    return dlg.exec();
}

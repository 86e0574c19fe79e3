#include "stack/slicing/SlicedView.h"

#include "model/TextFile.h"

namespace stack::slicing {

namespace {

QString LineError(const CTextFile& file, int line)
{
    QString text;
    file.GetLine(line, text);
    return file.GetFilePath() + QStringLiteral("\nError in line %1:\n").arg(line + 1) + text;
}

// A file that fails its check draws nothing.
SlicedView Failed(SlicedView& view, const QString& message)
{
    view.messages << message;
    view.rects.clear();
    view.colours.clear();
    return view;
}

}  // namespace

SlicedView ReadSlicedView(const QString& path, const CRefractionData& medium1,
                          const CRefractionData& medium2, platform::COLORREF colour1,
                          platform::COLORREF colour2)
{
    SlicedView view;
    CTextFile file(path, CTextFile::modeRead | CTextFile::typeText);
    QString header;
    if (!file.ReadValue(0, valString, &header))
        return view;  // an open failure has been reported by the text file
    if (header != QLatin1String("1D_Stack_Sequence")) {
        view.messages << path + QStringLiteral("\nLine 1:\n'") + header +
                             QStringLiteral("'\nexpected:\n'1D_Stack_Sequence'");
        return view;
    }
    QString description1, description2;
    medium1.GetDescription(description1);
    medium2.GetDescription(description2);

    int line = 1;
    int slices = 0;
    // The counts only bound the loops: every rectangle is there before it is kept.
    if (!file.ReadValue(line, valInt, &slices) || slices < 0)
        return Failed(view, LineError(file, line));
    ++line;
    float z = 0.0f;
    for (int s = 0; s < slices; ++s) {
        int id = 0;
        if (!file.ReadValue(line, valInt, &id) || id != 4) {
            if (file.ReadValue(line, valInt, &id))
                view.messages << path + QStringLiteral("\nInvalid slice ID %1 in line %2")
                                            .arg(id)
                                            .arg(line + 1);
            return Failed(view, LineError(file, line));
        }
        ++line;
        int segments = 0;
        if (!file.ReadValue(line, valInt, &segments) || segments < 0) {
            return Failed(view, LineError(file, line));
        }
        ++line;
        const size_t first = view.colours.size();
        float x = 0.0f;
        for (int g = 0; g < segments; ++g) {
            CRefractionData medium;
            float right = 0.0f;
            const int blockLine = line;
            if (!medium.ReadBlock(&file, &line) || !file.ReadValue(line, valFloat, &right)) {
                return Failed(view, LineError(file, line));
            }
            QString description;
            medium.GetDescription(description);
            platform::COLORREF colour = 0;
            if (description == description1) {
                colour = colour1;
            } else if (description == description2) {
                colour = colour2;
            } else {
                view.messages << path + QStringLiteral("\nInvalid refraction data %1 before line %2")
                                            .arg(description)
                                            .arg(blockLine + 1);
            }
            view.rects.insert(view.rects.end(), {x, 0.0f, right, z});
            view.colours.push_back(colour);
            x = right;
            ++line;
        }
        float height = 0.0f;
        float pair[2] = {0.0f, 0.0f};
        if (file.ReadValue(line, valFloat2, pair))
            height = pair[0];
        else if (!file.ReadValue(line, valFloat, &height)) {
            return Failed(view, LineError(file, line));
        }
        ++line;
        const float top = z + height;
        for (size_t r = first; r < view.colours.size(); ++r)
            view.rects[4 * r + 1] = top;
        const platform::COLORREF closing =
            first < view.colours.size() ? view.colours[first] : colour1;
        view.rects.insert(view.rects.end(), {x, top, 1.0f, z});
        view.colours.push_back(closing);
        z = top;
    }
    view.rects.insert(view.rects.end(), {0.0f, 0.0f, 0.0f, 0.0f});
    view.colours.push_back(0);
    view.drawable = true;
    return view;
}

}  // namespace stack::slicing

/*
 * Looks up program texts by number in a map that is built once, on first use, from the entries
 * compiled in from the string table.
 */
#include "platform/StringTable.h"

#include <unordered_map>

namespace platform {
namespace {

struct Entry {
    unsigned id;
    const char* text;
};

const Entry kEntries[] = {
#include "../../resources/strings.inc"
};

}  // namespace

QString LoadString(unsigned id)
{
    static const std::unordered_map<unsigned, QString> table = [] {
        std::unordered_map<unsigned, QString> map;
        for (const Entry& e : kEntries)
            map.emplace(e.id, QString::fromUtf8(e.text));
        return map;
    }();
    const auto it = table.find(id);
    return it == table.end() ? QString() : it->second;
}

}  // namespace platform

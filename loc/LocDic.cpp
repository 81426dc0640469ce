/*
 * Keeps the UI texts of the current language in a global dictionary keyed by dotted names, and
 * fills it from an INI-style file. loadIni empties the target, then reads it line by line. A
 * section header sets a prefix that is joined to the following keys with a dot. Comment lines and
 * lines without '=' are skipped, backslash escapes are undone and overlong texts are cut. Every
 * entry goes in through add, so the first text of a repeated key wins; get answers any key,
 * creating "[key]" for a missing one.
 */
#include "loc/LocDic.h"

#include "core/u_Qstrings.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"

#include <fstream>
#include <iostream>

namespace loc {

Dic dic;

QString textQ(std::string_view key)
{
    return str::toQ(dic.get(key).text);
}

Text& Dic::get(std::string_view key)
{
    // try_emplace builds a default Text only for a new key, so its state stays STATE_MISSING, and
    // a later add for that key is ignored.
    auto [it, inserted] = fMap.try_emplace(std::string(key));
    if (inserted) {
        // Built once: translated fields elsewhere keep views into it.
        auto& text = it->second.text;
        // Example: the key "Main.Favs" (9 bytes) gives "[Main.Favs]", 11 bytes, allocated once.
        text.reserve(key.size() + 2);
        text += u8'[';
        text.append(key.begin(), key.end());
        text += u8']';
    }
    return it->second;
}

const Text* Dic::getIf(std::string_view key) const
{
    auto it = fMap.find(std::string(key));
    return it != fMap.end() ? &it->second : nullptr;
}

void Dic::add(std::string_view key, std::u8string text)
{
    fMap.try_emplace(std::string(key), Text{std::move(text), Text::STATE_FILE});
}

void Dic::dump(uint64_t n) const
{
    uint64_t i = 0;
    for (auto& [key, value] : fMap) {
        // With n = 0 the test never stops the loop, so every entry is written; otherwise only the
        // first n, in the map's unspecified order.
        if (n != 0 && i++ == n)
            break;
        std::cout << key << " = " << str::asSv(value.text) << '\n';
    }
}

namespace {

std::u8string unescape(std::string_view value)
{
    std::u8string r;
    r.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\') {
            if (++i == value.size())
                break;
            switch (c = value[i]) {
            case 's':
                c = ' ';
                break;
            case 't':
                c = '\t';
                break;
            case 'n':
            case 'r':
                c = '\n';
                break;
            default:;
            }
        }
        r += static_cast<char8_t>(c);
    }
    return r;
}

} // namespace

bool loadIni(Dic& d, const std::filesystem::path& path)
{
    // Cleared first, so each failing return below leaves the dictionary empty.
    d.clear();
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;

    std::string prefix, fullKey, line;
    while (std::getline(in, line)) {
        std::string_view s = line;
        // A CR ends the line only together with its LF.
        if (!in.eof() && !s.empty() && s.back() == '\r')
            s.remove_suffix(1);
        const char* begin = s.data();
        const char* end = begin + s.size();
        str::trimLeft(begin, end);
        if (begin == end || *begin == '#' || *begin == ';')
            continue;
        if (*begin == '[') {
            str::trimRight(begin, end);
            // The header must be at least "[x]". "[Main]" sets the prefix "Main.", while "[]" or
            // an unclosed header leaves the earlier prefix in force.
            if (end - begin >= 3 && end[-1] == ']') {
                prefix.assign(begin + 1, end - 1);
                prefix += '.';
            }
            continue;
        }
        s = std::string_view(begin, end - begin);
        // The key ends at the first '=', so a value may contain '='. The value is not trimmed:
        // spaces right after '=' and at the end of the line are kept.
        const auto eq = s.find('=');
        if (eq == s.npos)
            continue;
        std::string_view key = s.substr(0, eq);
        const char* keyBegin = key.data();
        const char* keyEnd = keyBegin + key.size();
        str::trimRight(keyBegin, keyEnd);
        if (keyBegin == keyEnd)
            continue;
        fullKey = prefix;
        fullKey.append(keyBegin, keyEnd);
        const std::string_view value = s.substr(eq + 1);
        std::u8string text = value.find('\\') == value.npos
                                 ? std::u8string(value.begin(), value.end())
                                 : unescape(value);
        if (text.size() > MAX_TEXT_SIZE) {
            size_t size = MAX_TEXT_SIZE;
            while (size > 0 && skewtext::detail::isCont(text[size]))
                --size;
            text.resize(size);
            std::cerr << "lang.ini: the text of " << fullKey << " is cut to "
                      << MAX_TEXT_SIZE / 1024 << " KiB\n";
        }
        d.add(fullKey, std::move(text));
    }
    // Opening succeeds on a folder too; only the reading fails then.
    if (in.bad()) {
        d.clear();
        return false;
    }
    return true;
}

} // namespace loc

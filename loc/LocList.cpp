#include "loc/LocList.h"

#include "loc/LocDic.h"
#include "loc/LocManager.h"
#include "core/u_Strings.h"
#include "core/u_SkewText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

loc::LangList loc::allLangs;
constinit const loc::Lang* loc::currLang = nullptr;

namespace {

// The format of plain numbers that every list of imprecise formats starts with
loc::ImpreciseInfo plainFormat()
{
    loc::ImpreciseInfo r;
    r.frac = loc::FracPolicy::NEVER;
    return r;
}

loc::NumFmt builtInNumFmt()
{
    loc::NumFmt r;
    r.imprecise.push_back(plainFormat());
    return r;
}

} // namespace

// The g++ build keeps the check; clang before 15 (the fuzz build) cannot constant-evaluate
// the std::string constructor of libstdc++ 12.
#if defined(__clang__) && __clang_major__ < 15
#define STRINGS_CONSTINIT
#else
#define STRINGS_CONSTINIT constinit
#endif

namespace loc::active {

STRINGS_CONSTINIT Design design;
// Never empty, so that code writing numbers may take the first format before any language
NumFmt numfmt = builtInNumFmt();
STRINGS_CONSTINIT NumFmtHelp numfmtHelp;
STRINGS_CONSTINIT Punctuation punctuation;
constinit EngTerms engTerms = EngTerms::NONE;

} // namespace loc::active

namespace {

// Attribute texts of the XML files are UTF-8.
std::u8string_view u8sv(const char* s)
{
    return str::asU8sv(s);
}

// A code point written in hexadecimal: the leading run of hex digits, at most 32 bits
std::optional<char32_t> readHex(const pugi::xml_attribute& attr)
{
    std::string_view text = attr.as_string();
    uint32_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value, 16).ec != std::errc{})
        return std::nullopt;
    return static_cast<char32_t>(value);
}

// The first code point of the text when it lies in the BMP
char16_t readChar16(const pugi::xml_attribute& attr, char16_t dflt)
{
    auto cps = skewtext::to(u8sv(attr.as_string()));
    if (cps.empty() || cps[0] >= 0x10000)
        return dflt;
    return static_cast<char16_t>(cps[0]);
}

template <class Enum, size_t N>
Enum readWord(const pugi::xml_attribute& attr, const std::array<std::string_view, N>& names,
              Enum dflt)
{
    std::string_view value = attr.as_string();
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == value)
            return static_cast<Enum>(i);
    }
    return dflt;
}

signed char lowByte(int x)
{
    return static_cast<signed char>(static_cast<unsigned char>(x));
}

// A lone surrogate has no UTF-8 form
std::string utf8Of(char16_t unit)
{
    auto c = static_cast<unsigned>(unit);
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    if (c < 0x800)
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    if (c >= 0xD800 && c < 0xE000)
        return {};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

void readNumFmt(loc::NumFmt& r, const pugi::xml_node& node)
{
    r.decPoint = readChar16(node.attribute("dec-point"), u'.');
    r.thouPoint = readChar16(node.attribute("thou-point"), u' ');
    r.thouMinLength = node.attribute("thou-min-length").as_uint(1);
    r.thouMinLengthDense = node.attribute("thou-min-length-dense").as_uint(r.thouMinLength);

    r.imprecise.clear();
    for (auto fmt : node.child("imprecise").children("fmt")) {
        auto& x = r.imprecise.emplace_back();
        x.shift = lowByte(fmt.attribute("shift").as_int(0));
        x.biggerSubshift = lowByte(fmt.attribute("bigger-subshift").as_int(0));
        x.text = fmt.attribute("text").as_string("{1}");
        x.biggerUnit = fmt.attribute("bigger-unit").as_string();
        x.frac = readWord(fmt.attribute("frac"), loc::fracPolicyNames, loc::FracPolicy::AVOID);
    }
    // Formatting starts from an entry for plain numbers
    if (r.imprecise.empty() || r.imprecise.front().shift != 0)
        r.imprecise.insert(r.imprecise.begin(), plainFormat());

    auto moreless = node.child("moreless");
    r.moreless.less = moreless.attribute("less").as_string("<{1}");
    r.moreless.more = moreless.attribute("more").as_string(">{1}");
    r.moreless.phase = moreless.attribute("phase").as_string() == std::string_view("unit")
                           ? loc::MoreLessPhase::UNIT
                           : loc::MoreLessPhase::RAW;

    auto percent = node.child("percent");
    r.percent.inverse = percent.attribute("inverse").as_bool(false);
    r.percent.space = percent.attribute("space").as_bool(true);
}

// Letters of one "alp" group take the positions of the previous group's letters, unless
// the group follows on after everything given so far; '_' keeps a place free.
void readAlphaSort(std::unordered_map<char32_t, int>& r, const pugi::xml_node& node)
{
    r.clear();
    int base = 0, highest = -1;
    for (auto alp : node.children("alp")) {
        if (alp.attribute("follow").as_bool(false))
            base = highest + 1;
        auto letters = skewtext::to(u8sv(alp.text().as_string()));
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] == U'_')
                continue;
            int value = base + static_cast<int>(i);
            r[letters[i]] = value;
            highest = std::max(highest, value);
        }
    }
}

void readPunctuation(loc::Punctuation& r, const pugi::xml_node& node)
{
    auto get = [&node](const char* name, const char* dflt) {
        return std::string(node.attribute(name).as_string(dflt));
    };
    r.keyValueColon = get("key-value-colon", "::::::");
    r.uniformComma = get("uniform-comma", ",,,,,,");
    r.semicolon = get("semicolon", ";;;;;;");
    r.leftParen = get("left-paren", "((((((");
    r.rightParen = get("right-paren", "))))))");
    r.indentEllip = get("indent-ellip", ">>>>>>");
    r.range = get("range", "~~~~~~");
    r.yearRange = get("year-range", "~~~~~~");
    r.to = get("to", "->->->");
}

void readOrdChannels(std::set<loc::OrdChannel, loc::OrdLess>& r, const pugi::xml_node& node)
{
    r.clear();
    for (auto elem : node.children("channel")) {
        std::string_view name = elem.attribute("name").as_string();
        if (name.empty() || r.contains(name))
            continue;
        loc::OrdChannel channel;
        channel.name = name;
        for (size_t i = 0; i < loc::pluralNames.size(); ++i) {
            channel.forms[i] = u8sv(elem.attribute(loc::pluralNames[i].data()).as_string());
        }
        channel.rule.reset(new loc::CustomRule1);
        loc::loadPluralRules(elem, *channel.rule);
        r.insert(std::move(channel));
    }
}

} // namespace

loc::Lang::Lang() = default;
loc::Lang::~Lang() = default;

void loc::readLocale(Lang& lang, const pugi::xml_node& root, const std::filesystem::path& folder)
{
    lang.native = u8sv(root.attribute("native").as_string());
    lang.international = u8sv(root.attribute("international").as_string());
    skewtext::simpleCaseFold(lang.international, lang.internationalFolded);
    auto engTerms = root.attribute("eng-terms").as_uint(1);
    lang.engTerms = engTerms <= 2 ? static_cast<EngTerms>(engTerms) : EngTerms::SOME;

    // Relative to the language's own folder, never to wherever the program was started
    lang.debugIniPath.clear();
    std::u8string_view debugIni = u8sv(root.child("debug").attribute("ini").as_string());
    if (!debugIni.empty()) {
        std::filesystem::path p(debugIni);
        lang.debugIniPath = p.is_absolute() ? p : folder / p;
    }

    auto triggers = root.child("trigger-langs");
    lang.triggerStamp = triggers.attribute("stamp").as_int(0);
    lang.triggerLangs.clear();
    for (auto elem : triggers.children("lang")) {
        std::string_view iso = elem.attribute("iso").as_string();
        if (!iso.empty())
            lang.triggerLangs.emplace_back(iso);
    }
    // Matches no system language, only the saved choice
    if (lang.triggerLangs.empty())
        lang.triggerLangs.push_back("!" + std::string(str::asSv(lang.code)));

    readAlphaSort(lang.alphaSort, root.child("alpha-sort"));

    lang.alphaFixup.clear();
    for (auto blk : root.child("alpha-fixup").children("blk")) {
        if (auto start = readHex(blk.attribute("start")))
            lang.alphaFixup[*start] = skewtext::to(u8sv(blk.attribute("target").as_string()));
    }

    auto ellipsis = root.child("ellipsis");
    lang.ellipsis.text = u8sv(ellipsis.attribute("text").as_string("..."));
    lang.ellipsis.blocks.clear();
    for (auto blk : ellipsis.children("blk")) {
        if (auto start = readHex(blk.attribute("start")))
            lang.ellipsis.blocks.push_back(*start);
    }
    std::sort(lang.ellipsis.blocks.begin(), lang.ellipsis.blocks.end());

    lang.wikiTemplates.clear();
    for (auto tmpl : root.child("wiki-templates").children("tmpl")) {
        std::string_view name = tmpl.attribute("name").as_string();
        if (!name.empty())
            lang.wikiTemplates.insert_or_assign(std::string(name), tmpl.text().as_string());
    }

    auto design = root.child("design");
    auto font = design.child("font");
    lang.design.hieroBigger = font.attribute("hiero-bigger").as_bool(false);
    lang.design.allowItalic = font.attribute("allow-italic").as_bool(true);
    lang.design.sortAz = design.child("icons").attribute("sort-az").as_string();

    readNumFmt(lang.numfmt, root.child("num-format"));

    lang.cardinal = CustomRule{};
    loadPluralRules(root.child("cardinal-rules"), lang.cardinal);
    readOrdChannels(lang.ordChannels, root.child("ordinal-rules"));

    lang.stillUsesBurmese =
        root.child("peculiarities").attribute("still-uses-burmese").as_bool(false);
    readPunctuation(lang.punctuation, root.child("punctuation"));

    lang.renameAltCode.clear();
    for (auto ren : root.child("rename-altcode").children("ren")) {
        std::string_view src = ren.attribute("src").as_string();
        std::string_view dest = ren.attribute("dest").as_string();
        if (!src.empty() && !dest.empty())
            lang.renameAltCode.insert_or_assign(std::string(src), std::string(dest));
    }
}

namespace {

uint32_t readBe(std::string_view bytes, size_t pos, size_t width)
{
    uint32_t r = 0;
    for (size_t i = 0; i < width; ++i)
        r = (r << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return r;
}

// The text records of a translation file, from their first tag to the end tag, as Qt walks
// them when it looks up a text: every length stays inside the messages
bool isSoundQmMessage(std::string_view messages, size_t pos)
{
    enum : unsigned char
    {
        END = 1,
        TRANSLATION = 3,
        OBSOLETE1 = 5,
        SOURCE_TEXT = 6,
        CONTEXT = 7,
        COMMENT = 8
    };
    while (pos < messages.size()) {
        const auto tag = static_cast<unsigned char>(messages[pos++]);
        switch (tag) {
        case END:
            return true;
        case OBSOLETE1:
            pos += 4;
            break;
        case TRANSLATION:
        case SOURCE_TEXT:
        case CONTEXT:
        case COMMENT: {
            if (messages.size() - pos < 4)
                return false;
            const uint32_t length = readBe(messages, pos, 4);
            pos += 4;
            // Qt answers "no translation" for a message with a translation of an odd length
            // and reads no further; lrelease writes a null translation as 0xFFFFFFFF
            if (tag == TRANSLATION && length % 2 != 0)
                return true;
            if (length > messages.size() - pos)
                return false;
            // A comment's first byte is read even when it is empty
            if (tag == COMMENT && pos == messages.size())
                return false;
            pos += length;
            break;
        }
        default:
            return true; // Qt stops at an unknown tag
        }
    }
    return true;
}

// The table Qt looks a text's context up in before its messages: a 16-bit number of slots,
// the slots (16-bit offsets in 2-byte units into the pool after them, 0 for none) and the
// pool, in which each slot starts a chain of names (a length byte and the name) that ends
// with a zero byte. lrelease -compress may end the last chain at the table's end instead:
// Qt then gets the table with a zero after it.
bool isSoundQmContexts(std::string_view contexts)
{
    if (contexts.size() < 2)
        return false;
    const size_t nSlots = readBe(contexts, 0, 2);
    const size_t poolStart = 2 + 2 * nSlots;
    // Qt divides a hash by the number of slots
    if (nSlots == 0 || poolStart > contexts.size())
        return false;
    // Whether the chain from each byte ends inside or at the end, filled from the end so that
    // each byte is looked at once whatever the slots point to
    std::vector<bool> endsInside(contexts.size() + 1, false);
    endsInside[contexts.size()] = true;
    for (size_t pos = contexts.size(); pos-- > poolStart;) {
        const size_t length = static_cast<unsigned char>(contexts[pos]);
        const size_t next = pos + 1 + length;
        endsInside[pos] = length == 0 || (next <= contexts.size() && endsInside[next]);
    }
    for (size_t i = 0; i < nSlots; ++i) {
        const size_t offset = readBe(contexts, 2 + 2 * i, 2);
        const size_t start = poolStart + 2 * offset;
        if (offset != 0 && (start > contexts.size() || !endsInside[start]))
            return false;
    }
    return true;
}

// The names of the files a translation depends on, written as Qt's data stream writes
// strings: a 32-bit length in bytes and UTF-16 text. Nothing when a name is cut, odd, empty
// or null: Qt would then look for a file of some other name
std::optional<std::vector<QString>> readQmDependencies(std::string_view data)
{
    std::vector<QString> r;
    size_t pos = 0;
    while (pos < data.size()) {
        if (data.size() - pos < 4)
            return std::nullopt;
        const uint32_t length = readBe(data, pos, 4);
        pos += 4;
        if (length == 0 || length % 2 != 0 || length > data.size() - pos)
            return std::nullopt;
        QString name(length / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < name.size(); ++i)
            name[i] = QChar(static_cast<char16_t>(readBe(data, pos + 2 * i, 2)));
        r.push_back(std::move(name));
        pos += length;
    }
    return r;
}

// Bounds of what a check reads: a file, and a file with all it depends on
constexpr uintmax_t MAX_QM_SIZE = 64 << 20;
constexpr uintmax_t MAX_QM_BYTES = 64 << 20;

// The whole file; empty when it cannot be read or is larger than the bound
std::string readQm(const std::filesystem::path& path, uintmax_t maxSize)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxSize)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return {};
    return bytes;
}

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Whether Qt's look-up finds a context in a file's contexts table, checked sound: the chain
// of names in the slot of the context's hash holds it
bool hasQmContext(std::string_view contexts, std::string_view context)
{
    uint32_t hash = 0;
    for (const unsigned char c : context) {
        hash = (hash << 4) + c;
        const uint32_t high = hash & 0xF0000000;
        hash ^= high >> 24;
        hash &= ~high;
    }
    hash = std::max<uint32_t>(hash, 1);
    const size_t nSlots = readBe(contexts, 0, 2);
    const size_t offset = readBe(contexts, 2 + 2 * (hash % nSlots), 2);
    if (offset == 0)
        return false;
    for (size_t pos = 2 + 2 * nSlots + 2 * offset;;) {
        const size_t length = static_cast<unsigned char>(contexts[pos++]);
        if (length == 0)
            return false;
        std::string_view name = contexts.substr(pos, length);
        // lrelease may count a name's ending zero
        if (name.ends_with('\0'))
            name.remove_suffix(1);
        if (name == context)
            return true;
        pos += length;
    }
}

// A translation file that Qt can use safely, with the files it depends on
struct SoundQm
{
    // What Qt reads: the file less the names of the files it depends on, so that Qt opens none,
    // and with a zero after its contexts table
    std::string bytes;
    std::vector<std::shared_ptr<const SoundQm>> dependencies; // as the file names them
    // The translators its dependencies make, as Qt loads them: each mention with all it loads
    int nLoads = 0;
    // What a look-up reads before it asks the dependencies
    bool hasMessages = false;
    std::string contexts; // the contexts table of a file with messages, with its end
};

// Looks a text up as Qt's translator of the file would: in the file's own texts, then in each
// file it depends on. Every file is read from memory, checked, and kept while the translator
// lives: a file mapped by Qt that is emptied or changed later would kill the program.
// Qt asks the dependencies of a file with messages only for a context of its contexts table,
// and without the disambiguation, which its own look-up has tried with and without.
class QmTranslator final : public QTranslator
{
public:
    explicit QmTranslator(std::shared_ptr<const SoundQm> file) : fFile(std::move(file)) {}

    bool loadAll()
    {
        if (!load(reinterpret_cast<const uchar*>(fFile->bytes.data()),
                  static_cast<int>(fFile->bytes.size())))
            return false;
        for (const auto& dependency : fFile->dependencies) {
            auto& translator =
                fDependencies.emplace_back(std::make_unique<QmTranslator>(dependency));
            if (!translator->loadAll())
                return false;
        }
        return true;
    }

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override
    {
        QString r = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!r.isNull() || fDependencies.empty())
            return r;
        if (fFile->hasMessages) {
            if (!fFile->contexts.empty() && !hasQmContext(fFile->contexts, context ? context : ""))
                return r;
            disambiguation = nullptr;
        }
        for (auto it = fDependencies.begin(); r.isNull() && it != fDependencies.end(); ++it)
            r = (*it)->translate(context, sourceText, disambiguation, n);
        return r;
    }

    bool isEmpty() const override { return QTranslator::isEmpty() && fDependencies.empty(); }

private:
    std::shared_ptr<const SoundQm> fFile;
    std::vector<std::unique_ptr<QmTranslator>> fDependencies;
};

// Checks a translation file with the files it depends on. Qt looks for each of them in the
// folder of the file it was asked to load, as that load would, and loads it the same way
class QmCheck
{
public:
    explicit QmCheck(const std::filesystem::path& folder) : fPrefix(toQString(folder))
    {
        if (!fPrefix.isEmpty() && !fPrefix.endsWith(u'/'))
            fPrefix += u'/';
    }

    // Null when Qt could not use the file safely
    std::shared_ptr<const SoundQm> checkFile(const std::filesystem::path& path);
    // The same for bytes that are in no file of the folder
    std::shared_ptr<const SoundQm> checkBytes(std::string bytes);

private:
    // Of the translators a file's dependencies make: Qt loads a file again, with all it
    // depends on, for every mention; its own meta files name four or five
    static constexpr int MAX_LOADS = 64;

    QString fPrefix;
    uintmax_t fBytesRead = 0;
    // Files by their real path: each is read once, and one that depends on a file of the
    // chain being checked (itself among them) is a loop, which Qt would follow without end
    std::map<std::filesystem::path, std::shared_ptr<const SoundQm>> fChecked;
    std::vector<std::filesystem::path> fChain;

    std::optional<QString> find(QString name) const;
    std::shared_ptr<const SoundQm> checkDependency(const QString& name);
};

// The file QTranslator::load(name, folder) reads: the name with ".qm", then as it is, then the
// same with the name cut at its last '_' or '.', again and again
std::optional<QString> QmCheck::find(QString name) const
{
    for (;;) {
        for (const QString& path :
             {QString(fPrefix + name + QStringLiteral(".qm")), fPrefix + name}) {
            const QFileInfo info(path);
            if (info.isReadable() && info.isFile())
                return path;
        }
        const qsizetype cut = std::max(name.lastIndexOf(u'_'), name.lastIndexOf(u'.'));
        if (cut <= 0)
            return std::nullopt;
        name.truncate(cut);
    }
}

std::shared_ptr<const SoundQm> QmCheck::checkFile(const std::filesystem::path& path)
{
    std::error_code ec;
    auto real = std::filesystem::canonical(path, ec);
    if (ec || std::find(fChain.begin(), fChain.end(), real) != fChain.end())
        return nullptr;
    if (auto it = fChecked.find(real); it != fChecked.end())
        return it->second;
    const uintmax_t budget = std::min(MAX_QM_SIZE, MAX_QM_BYTES - fBytesRead);
    std::string bytes = readQm(real, budget);
    fBytesRead += bytes.size();
    fChain.push_back(real);
    auto r = bytes.empty() ? nullptr : checkBytes(std::move(bytes));
    fChain.pop_back();
    fChecked.emplace(std::move(real), r);
    return r;
}

std::shared_ptr<const SoundQm> QmCheck::checkDependency(const QString& name)
{
    // Only files inside the language folder, by names that are text
    if (name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':') ||
        !QStringView(name).isValidUtf16())
        return nullptr;
    for (const auto& part : QString(name).replace(u'\\', u'/').split(u'/')) {
        if (part == u"..")
            return nullptr;
    }
    const auto path = find(name);
    if (!path)
        return nullptr;
    return checkFile(QFile::encodeName(*path).toStdString());
}

std::shared_ptr<const SoundQm> QmCheck::checkBytes(std::string bytes)
{
    constexpr std::string_view MAGIC{"\x3C\xB8\x64\x18\xCA\xEF\x9C\x95"
                                     "\xCD\x21\x1C\xBF\x60\xA1\xBD\xDD",
                                     16};
    enum : unsigned char
    {
        CONTEXTS = 0x2F,
        HASHES = 0x42,
        MESSAGES = 0x69,
        DEPENDENCIES = 0x96
    };
    const std::string_view all = bytes;
    if (!all.starts_with(MAGIC))
        return nullptr;
    std::string_view hashes, messages, contexts;
    std::vector<QString> dependencies;
    // What Qt is to read of a file with dependencies or contexts: the other sections, up to
    // where Qt stops
    std::vector<std::string_view> otherSections;
    // Sections as Qt reads them: a tag, a length and the data, until a zero tag or length;
    // of sections that come twice the last counts, and dependencies add up
    size_t pos = MAGIC.size();
    while (all.size() - pos > 5) {
        const auto tag = static_cast<unsigned char>(all[pos]);
        const uint32_t length = readBe(all, pos + 1, 4);
        const size_t start = pos;
        pos += 5;
        if (tag == 0 || length == 0)
            break;
        if (length > all.size() - pos)
            return nullptr;
        const std::string_view data = all.substr(pos, length);
        pos += length;
        if (tag == HASHES) {
            hashes = data;
        } else if (tag == MESSAGES) {
            messages = data;
        } else if (tag == CONTEXTS) {
            contexts = data;
            continue; // Qt gets the last one with its end, after the others
        } else if (tag == DEPENDENCIES) {
            auto names = readQmDependencies(data);
            if (!names)
                return nullptr;
            dependencies.insert(dependencies.end(), names->begin(), names->end());
            continue;
        }
        otherSections.push_back(all.substr(start, pos - start));
    }
    if (hashes.size() % 8 != 0)
        return nullptr;
    // Qt reads the contexts only when it has messages to look up
    if (!hashes.empty() && !contexts.empty() && !isSoundQmContexts(contexts))
        return nullptr;
    for (size_t i = 0; i < hashes.size(); i += 8) {
        const uint32_t offset = readBe(hashes, i + 4, 4);
        if (offset >= messages.size() || !isSoundQmMessage(messages, offset))
            return nullptr;
    }
    auto r = std::make_shared<SoundQm>();
    for (const auto& name : dependencies) {
        auto dependency = checkDependency(name);
        if (!dependency)
            return nullptr;
        r->nLoads += 1 + dependency->nLoads;
        if (r->nLoads > MAX_LOADS)
            return nullptr;
        r->dependencies.push_back(std::move(dependency));
    }
    r->hasMessages = !hashes.empty();
    std::string endedContexts = contexts.empty() ? std::string() : std::string(contexts) + '\0';
    if (dependencies.empty() && contexts.empty()) {
        r->bytes = std::move(bytes);
    } else {
        r->bytes = MAGIC;
        for (auto section : otherSections)
            r->bytes += section;
        if (!contexts.empty()) {
            r->bytes += static_cast<char>(CONTEXTS);
            for (int shift = 24; shift >= 0; shift -= 8)
                r->bytes += static_cast<char>(endedContexts.size() >> shift);
            r->bytes += endedContexts;
        }
    }
    if (r->hasMessages)
        r->contexts = std::move(endedContexts);
    return r;
}

} // namespace

bool loc::isSoundQm(std::string_view bytes, const std::filesystem::path& folder)
{
    try {
        return QmCheck(folder).checkBytes(std::string(bytes)) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<QTranslator> loc::loadQm(const std::filesystem::path& file)
{
    try {
        auto sound = QmCheck(file.parent_path()).checkFile(file);
        if (!sound)
            return nullptr;
        auto r = std::make_unique<QmTranslator>(std::move(sound));
        if (!r->loadAll())
            return nullptr;
        return r;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool loc::parseLang(Lang& lang, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    lang.translator.reset();
    lang.code = folder.filename().u8string();
    str::toUpperInPlace(lang.code);

    lang.iniPath = folder / "lang.ini";
    if (!fs::exists(lang.iniPath, ec))
        return false;
    auto xmlPath = folder / "locale.xml";
    if (!fs::exists(xmlPath, ec))
        return false;
    pugi::xml_document doc;
    if (!doc.load_file(xmlPath.c_str(), pugi::parse_default))
        return false;
    readLocale(lang, doc.child("locale"), folder);

    // Of several translation files the last one listed decides
    std::optional<fs::path> qm;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".qm")
            qm = it->path();
    }
    if (qm)
        lang.translator = loadQm(*qm);

    std::cout << "Loaded lang " << str::asSv(lang.code) << std::endl;
    return true;
}

const loc::OrdChannel* loc::Lang::ordChannel(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    auto it = ordChannels.find(name);
    return it != ordChannels.end() ? &*it : nullptr;
}

void loc::Lang::forceLoad() const
{
    if (auto* old = currLang) {
        currLang = nullptr;
        if (old->translator)
            QCoreApplication::removeTranslator(old->translator.get());
    }
    if (translator)
        QCoreApplication::installTranslator(translator.get());
    if (!loadIni(dic, debugIniPath))
        loadIni(dic, iniPath);
    currLang = this;

    active::design = design;
    active::numfmt = numfmt;
    active::engTerms = engTerms;
    active::punctuation = punctuation;
    active::numfmtHelp.decPoint = utf8Of(numfmt.decPoint);
    active::numfmtHelp.thouPoint = utf8Of(numfmt.thouPoint);
    activeFmtLocale = this;

    // Everything above is in place before any subject runs
    man.translateMe();
}

void loc::Lang::load() const
{
    if (currLang != this)
        forceLoad();
}

void loc::Lang::unload() const
{
    if (currLang == this)
        currLang = nullptr;
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
}

std::string_view loc::Lang::renameAltCodeSv(std::string_view name) const
{
    auto it = renameAltCode.find(std::string(name));
    return it != renameAltCode.end() ? std::string_view(it->second) : name;
}

bool loc::Lang::hasMainLang(std::string_view iso) const
{
    return !triggerLangs.empty() && triggerLangs.front() == iso;
}

bool loc::Lang::hasTriggerLang(std::string_view iso) const
{
    return std::find(triggerLangs.begin(), triggerLangs.end(), iso) != triggerLangs.end();
}

void loc::LangList::collect(const std::filesystem::path& programDir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(programDir / "Languages", ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_directory(ec))
            continue;
        auto lang = std::make_unique<Lang>();
        if (parseLang(*lang, it->path()))
            push_back(std::move(lang));
    }
    std::sort(begin(), end(), [](const auto& a, const auto& b) {
        return a->internationalFolded < b->internationalFolded;
    });

    if (this == &allLangs) {
        static bool isRegistered = false;
        if (!isRegistered) {
            // Translators must go while the application object still exists
            qAddPostRoutine([] { allLangs.releaseTranslators(); });
            isRegistered = true;
        }
    }
}

void loc::LangList::releaseTranslators()
{
    for (auto& lang : *this) {
        if (lang->translator) {
            QCoreApplication::removeTranslator(lang->translator.get());
            lang->translator.reset();
        }
    }
}

const loc::Lang* loc::LangList::byIso(std::string_view iso, int stamp) const
{
    for (auto& lang : *this) {
        if (lang->triggerStamp > stamp && lang->hasMainLang(iso))
            return lang.get();
    }
    for (auto& lang : *this) {
        if (lang->triggerStamp > stamp && lang->hasTriggerLang(iso))
            return lang.get();
    }
    return nullptr;
}

std::string loc::LangList::systemLanguage()
{
    auto name = QLocale::system().name().toLower();
    if (auto pos = name.indexOf('_'); pos >= 0)
        name.truncate(pos);
    return name.toStdString();
}

const loc::Lang* loc::LangList::findStarting(std::string_view wanted, int savedStamp) const
{
    return findStarting(systemLanguage(), wanted, savedStamp);
}

const loc::Lang* loc::LangList::findStarting(std::string_view systemLang, std::string_view wanted,
                                             int savedStamp) const
{
    if (empty())
        return nullptr;
    if (auto* r = byIso(systemLang, savedStamp))
        return r;
    if (auto* r = byIso(wanted, INT_MIN))
        return r;
    if (auto* r = byIso(systemLang, INT_MIN))
        return r;
    if (auto* r = byIso("en", INT_MIN))
        return r;
    return front().get();
}

void loc::LangList::loadStarting(std::string_view wanted, int savedStamp)
{
    auto* lang = findStarting(wanted, savedStamp);
    if (lang && lang != currLang)
        lang->forceLoad();
}

int loc::LangList::byPtr(const Lang* lang) const
{
    if (!lang)
        return -1;
    for (size_t i = 0; i < size(); ++i) {
        if ((*this)[i].get() == lang)
            return static_cast<int>(i);
    }
    return -1;
}

int loc::LangList::lastStamp() const
{
    int r = 0;
    for (auto& lang : *this)
        r = std::max(r, lang->triggerStamp);
    return r;
}

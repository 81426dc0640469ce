/*
 * Presents search results to a Qt view, as a flat list or as groups with their lines below. The
 * tree lives in internal ids: GROUP_ID marks a group row, any other id is the number of the line's
 * group, always 0 in flat mode. set swaps style, version filter, primary object and groups in one
 * model reset. data passes group rows to groupData, which titles a block or emoji-library node
 * with a count phrase, and line rows to lineData, which writes the code, an extra chosen by the
 * primary object and the name, and picks an icon by code point type. copySearchLine copies a line
 * and names the confirmation's text.
 */
#include "app/SearchModel.h"

#include <QIcon>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "draw/IconEngines.h"
#include "draw/PixSource.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcClipboard.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "wiki/MyWiki.h"

namespace {

// The dictionary text of key as a QString, with no arguments filled.
QString textOf(std::string_view key)
{
    QString s;
    str::append(s, loc::dic.get(key).text);
    return s;
}

template <class... Args> QString argOf(std::string_view key, const Args&... args)
{
    return loc::dic.get(key).argQ(args...);
}

std::u8string u8Of(const QString& s)
{
    auto bytes = s.toUtf8();
    return std::u8string(reinterpret_cast<const char8_t*>(bytes.constData()),
                         static_cast<size_t>(bytes.size()));
}

// Callers check row >= 0 before converting, so the unsigned compare covers both ends.
bool isValidGroup(const SafeVector<uc::SearchGroup>& groups, quintptr i)
{
    return i < groups.size();
}

} // namespace

void appendNumeric(QString& text, char32_t code)
{
    // Codes from 0x110000 up lie outside the code point table and have no numeric value.
    if (code >= 0x110000)
        return;
    auto cp = uc::cpsByCode[code];
    // No numeric value, or an index beyond allNumerics, adds nothing.
    if (!cp || cp->ecNumeric >= uc::nNumerics)
        return;
    const auto& numeric = uc::allNumerics[cp->ecNumeric];
    // Type 0 and types beyond N_NUM_TYPES have no search template.
    if (numeric.ecNumType == 0 || numeric.ecNumType >= uc::N_NUM_TYPES)
        return;
    auto value = u8Of(mywiki::toString(numeric, mywiki::NumPlace::TEXT));
    // The numeric type's search template, its placeholder filled with the value written as text.
    loc::FmtL<char8_t> f(loc::dic.get(uc::numTypeInfo[numeric.ecNumType].searchKey).text);
    f.ss(value);
    auto filled = f.q();
    // An empty filling adds nothing, not even the colon.
    if (filled.isEmpty())
        return;
    str::append(text, loc::active::punctuation.keyValueColon);
    text += filled;
}

///// Tree /////////////////////////////////////////////////////////////////////////////////////

QModelIndex SearchModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0)
        return {};
    if (fReplyStyle == uc::ReplyStyle::FLAT)
        return createIndex(row, column, quintptr{0});
    if (!parent.isValid())
        return createIndex(row, column, GROUP_ID);
    if (parent.internalId() == GROUP_ID)
        return createIndex(row, column, static_cast<quintptr>(parent.row()));
    return {};
}

QModelIndex SearchModel::parent(const QModelIndex& index) const
{
    // Groups and flat lines are top level; a line's parent is rebuilt from its stored group
    // number, id 2 giving group row 2.
    if (!index.isValid() || fReplyStyle != uc::ReplyStyle::GROUPED ||
        index.internalId() == GROUP_ID)
        return {};
    return createIndex(static_cast<int>(index.internalId()), 0, GROUP_ID);
}

int SearchModel::rowCount(const QModelIndex& parent) const
{
    if (fReplyStyle == uc::ReplyStyle::FLAT) {
        // Flat lines have no children; the top level is group 0's lines, or nothing without
        // groups.
        if (parent.isValid())
            return 0;
        return fGroups.empty() ? 0 : static_cast<int>(fGroups[0].lines.size());
    }
    if (!parent.isValid())
        return static_cast<int>(fGroups.size());
    // Only valid group rows have children; lines and stale group rows report none.
    if (parent.internalId() == GROUP_ID && parent.row() >= 0 &&
        isValidGroup(fGroups, static_cast<quintptr>(parent.row())))
        return static_cast<int>(fGroups[parent.row()].lines.size());
    return 0;
}

void SearchModel::set(uc::ReplyStyle style, uc::EcVersion version, uc::PrimaryObj primaryObj,
                      SafeVector<uc::SearchGroup>&& newGroups)
{
    // A full reset, since a new style changes the tree's shape and old indices must not outlive
    // it.
    beginResetModel();
    fReplyStyle = style;
    fVersion = version;
    fPrimaryObj = primaryObj;
    fGroups = std::move(newGroups);
    endResetModel();
}

const uc::SearchLine& SearchModel::lineAt(size_t group, size_t line) const
{
    // Out-of-range positions give the shared STUB line rather than reading past the vectors.
    if (group >= fGroups.size() || line >= fGroups[group].lines.size())
        return uc::SearchLine::STUB;
    return fGroups[group].lines[line];
}

const uc::SearchLine* SearchModel::lineAt(const QModelIndex& index) const
{
    if (isGroup(index))
        return nullptr;
    if (index.row() < 0)
        return &uc::SearchLine::STUB;
    // internalId is the group number, 0 in flat mode.
    return &lineAt(index.internalId(), static_cast<size_t>(index.row()));
}

size_t SearchModel::groupSizeAt(size_t group) const
{
    return group < fGroups.size() ? fGroups[group].lines.size() : 0;
}

QSize SearchModel::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Two pixels beyond the icon edge: a pixSize of 24 gives 26×26.
    auto side = fPixSource->pixSize() + 2;
    return {side, side};
}

QVariant SearchModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // For group rows the row is the group number.
    if (index.internalId() == GROUP_ID) {
        if (index.row() < 0)
            return {};
        return groupData(static_cast<size_t>(index.row()), role);
    }
    return lineData(*lineAt(index), role);
}

///// Groups ///////////////////////////////////////////////////////////////////////////////////

QString SearchModel::blockCountText(const uc::Block& block, size_t nLines) const
{
    // Begins with the plain character count; at most one wrap below sets it inside a phrase about
    // the block under the version filter.
    auto count = u8Of(argOf("Prop.Head.NChars", static_cast<unsigned long long>(nLines)));
    const auto v = fVersion;
    const int vInt = static_cast<int>(v);
    // Full means every cell not held by a character is a noncharacter: a block 0000–007F with 128
    // characters gives 128 − 128 = 0, equal to 0 noncharacters.
    const bool isFull = (static_cast<int64_t>(block.endingCp) - block.startingCp + 1 -
                         block.nChars) == block.nNonChars();
    // The current phrase becomes the argument of the key's template, so each wrap encloses what
    // was there.
    auto wrap = [&](std::string_view key) { count = u8Of(argOf(key, std::u8string_view(count))); };
    // No filter: the "All" phrase only when every character of the block is listed, such as 128
    // lines for 128 characters.
    if (v == uc::EcVersion::NONE) {
        if (block.nChars >= 0 && static_cast<size_t>(block.nChars) == nLines)
            wrap("Search.Blk.All");
    } else if (v != block.ecVersion || vInt == 1) {
        // Grown in the filter version gives "Ext"; otherwise, full as of its last version, when
        // that is the filter, gives "Full"; else the count stays plain.
        if (v == block.ecResizeVersion && block.oldEndingCp < block.endingCp)
            wrap("Search.Blk.Ext");
        else if (isFull && v == block.ecLastVersion)
            wrap("Search.Blk.Full");
    } else {
        // The block is new in this version
        const auto& script = uc::scriptInfo[static_cast<int>(block.ecScript)];
        const auto sflags = static_cast<unsigned>(script.flags.numeric());
        const bool isCompleteNow = isFull && v == block.ecLastVersion;
        // The script's flag bits and whether the script arrived in the same version pick the key
        // family; the Full variants need the block complete in this version.
        if ((sflags & 0x41) != 0 || v != script.ecVersion)
            wrap(isCompleteNow ? "Search.Blk.NewFull" : "Search.Blk.New");
        else if ((sflags & 0x80) != 0)
            wrap("Search.Blk.NewDis");
        else
            wrap(isCompleteNow ? "Search.Blk.NewScFull" : "Search.Blk.NewSc");
    }
    return str::toQ(count);
}

QVariant SearchModel::groupData(size_t g, int role) const
{
    if (g >= fGroups.size())
        return {};
    const auto& group = fGroups[g];
    // group.obj holds a block or node pointer; null pointers and other alternatives give no data.
    if (auto pBlock = std::get_if<const uc::Block*>(&group.obj); pBlock && *pBlock) {
        const auto& block = **pBlock;
        switch (role) {
        case Qt::DecorationRole:
            // QIcon takes ownership of the engine it receives.
            return QIcon(new ie::Synth(*fPixSource, block.synthIcon, block.startingCp));
        case Qt::DisplayRole: {
            QString s;
            str::append(s, block.loc.name);
            s += '\n';
            // The newline puts the name and the count on two lines of the item.
            s += blockCountText(block, group.lines.size());
            return s;
        }
        default:
            return {};
        }
    }
    if (auto pNode = std::get_if<const uc::LibNode*>(&group.obj); pNode && *pNode) {
        const auto& node = **pNode;
        switch (role) {
        case Qt::DecorationRole:
            return QIcon(new ie::Node(*fPixSource, node));
        case Qt::DisplayRole:
            return node.viewableTitle(uc::TitleMode::CODES) + '\n' +
                   argOf("Search.NEmoji", static_cast<unsigned long long>(group.lines.size()));
        default:
            return {};
        }
    }
    return {};
}

///// Lines ////////////////////////////////////////////////////////////////////////////////////

QString SearchModel::lineText(const uc::SearchLine& line) const
{
    QString s;
    // Real code points start as "U+" with at least four hex digits: 0x41 gives "U+0041".
    if (line.code < 0x110000) {
        s = QString::asprintf("U+%04X", static_cast<unsigned>(line.code));
        // Priority 4 or 5 appends the numeric value; 9 appends the decimal code, 65 giving "U+0041
        // = 65₁₀".
        switch (line.prio.high) {
        case 4:
        case 5:
            appendNumeric(s, line.code);
            break;
        case 9:
            s += " = ";
            str::append(s, static_cast<uint32_t>(line.code));
            s += u"₁₀";
            break;
        default:;
        }
    } else if (line.node) {
        switch (static_cast<unsigned>(line.emojiLevel)) {
        case 0: {
            char buf[200];
            const auto& value = line.node->value;
            // Sequences of more than two code points found by a trigger show the first two and an
            // ellipsis; snprintf keeps within buf.
            if (value.size() > 2 && !line.trigger.empty()) {
                std::snprintf(buf, sizeof buf, "U+%04X+%04X+\u2026", unsigned(value[0]),
                              unsigned(value[1]));
            } else {
                line.node->sprintUPLUS(buf, sizeof buf);
            }
            s = QString::fromUtf8(buf);
            break;
        }
        case 1:
            s = textOf("Search.Type.IncEmoji");
            break;
        case 2:
            s = textOf("Search.Type.NsEmoji");
            break;
        // An unknown level returns the type text alone, with no extra and no name line.
        default:
            return textOf("Search.Type.UnkFlag");
        }
    }

    // The extra after the code follows the primary object: the trigger for CHAR; for WIN_ALT a
    // leading 0, altCode 233 giving "Alt+0233" against DOS_ALT's "Alt+233".
    switch (fPrimaryObj) {
    case uc::PrimaryObj::CHAR:
        if (!line.trigger.empty()) {
            s += ": ";
            str::append(s, line.trigger);
        }
        break;
    case uc::PrimaryObj::NUMERIC:
        appendNumeric(s, line.code);
        break;
    case uc::PrimaryObj::DOS_ALT:
        if (line.altCode != 0)
            s += QString::asprintf(": Alt+%u", unsigned(line.altCode));
        break;
    case uc::PrimaryObj::WIN_ALT:
        if (line.altCode != 0)
            s += QString::asprintf(": Alt+0%u", unsigned(line.altCode));
        break;
    }

    // The second line names the code point or node.
    s += '\n';
    switch (line.type) {
    case uc::CpType::EXISTING:
        if (line.cp)
            s += line.cp->viewableName();
        break;
    case uc::CpType::RESERVED: {
        QString blockName;
        // Outside every block the name is empty but the "Search.Vacant" template is still filled.
        if (auto block = uc::blockOf(line.code))
            str::append(blockName, block->loc.name);
        auto name = u8Of(blockName);
        s += argOf("Search.Vacant", std::u8string_view(name));
        break;
    }
    case uc::CpType::LIBNODE:
        if (line.node)
            s += line.node->viewableTitle(uc::TitleMode::NAME);
        break;
    default:
        // Remaining types get a fixed localised text, when their key is not empty.
        if (auto key = uc::cpTypeKeys[static_cast<int>(line.type)]; !key.empty())
            s += textOf(key);
    }
    return s;
}

QVariant SearchModel::lineData(const uc::SearchLine& line, int role) const
{
    // Only display and decoration roles have data.
    switch (role) {
    case Qt::DisplayRole:
        return lineText(line);
    case Qt::DecorationRole:
        switch (line.type) {
        case uc::CpType::EXISTING:
            if (!line.cp)
                return {};
            return QIcon(
                new ie::Cp(*fPixSource, uc::EmojiDraw::MOSTLY_GRAPHIC, line.cp, *fGlyphSets));
        case uc::CpType::NONCHARACTER:
            return QIcon(new ie::Nonchar(*fPixSource));
        case uc::CpType::PRIVATE_USE:
            return QIcon(new ie::CustomAbbr(*fPixSource, u8"PUA"));
        case uc::CpType::SURROGATE:
            return QIcon(new ie::CustomAbbr(*fPixSource, u8"SUR"));
        case uc::CpType::UNALLOCATED:
            return QIcon(new ie::Murky(*fPixSource));
        case uc::CpType::RESERVED:
            // A reserved code shows its block's icon, the same as a block group's heading.
            if (auto block = uc::blockOf(line.code))
                return QIcon(new ie::Synth(*fPixSource, block->synthIcon, block->startingCp));
            return QIcon();
        case uc::CpType::LIBNODE:
            if (line.node)
                return QIcon(new ie::Node(*fPixSource, *line.node));
            return QIcon();
        default:
            return QIcon();
        }
    default:
        return {};
    }
}

const char* copySearchLine(const uc::SearchLine& line)
{
    // A line with a character copies that character through the CHAR channel.
    if (line.cp) {
        uc::copyCp(line.code, uc::CopiedChannel::CHAR);
        return "Common.Copied";
    }
    if (line.node && uc::copyNode(*line.node)) {
        // A partial text was found, but the whole sequence went
        return line.emojiLevel != srh::EmojiLevel::EXACT ? "Search.FullEmoji" : "Common.Copied";
    }
    // Nothing was copied, so no confirmation is due.
    return nullptr;
}

/*
 * Concrete link types that parseLink builds from hrefs; each holds only const values or references
 * into the database tables and carries out go by calling Gui or its InternalLinkWalker. Popup
 * links derive from HistoryLink and add a header and an obj identity, by which the popup history
 * tells whether two links show the same object. Templates cover families: three goto kinds told
 * apart by a tag, two request kinds and one popup class per table row type, each instantiated in
 * WikiLink.cpp and declared extern here.
 */
#pragma once

// The concrete link classes. Private to the description layer and its tests: everything
// else sees them through mywiki::Link. Each keeps plain values or pointers into the
// program-wide database tables, and is immutable.

#include <QString>

#include "uc/UcData.h"
#include "uc/UcOldInput.h"
#include "uc/UcTables.h"
#include "uc/request.h"
#include "wiki/WikiLink.h"

namespace mywiki {

// Hands its text to Gui::copyTextRel with a dictionary key; its class is COPY.
class CopyLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    const QString text;
    explicit CopyLink(QString x) : text(std::move(x)) {}
    LinkClass clazz() const override { return LinkClass::COPY; }
};

class InetLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    // The full address with its scheme, as joined back by parseLink.
    const QString address;
    explicit InetLink(QString x) : address(std::move(x)) {}
    LinkClass clazz() const override { return LinkClass::INTERNET; }
};

// GotoCpLink, GotoBlockLink, GotoLibCpLink: one class each, told apart by the tag.
template <int Tag> class GotoLinkT final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    const char32_t cp;
    explicit GotoLinkT(char32_t x) : cp(x) {}
    LinkClass clazz() const override { return LinkClass::GOTO; }
};
using GotoCpLink = GotoLinkT<0>;
using GotoBlockLink = GotoLinkT<1>;
using GotoLibCpLink = GotoLinkT<2>;

class BlinkAddCpToFavsLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    LinkClass clazz() const override { return LinkClass::GOTO; }
};

class BlinkRespectLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    LinkClass clazz() const override { return LinkClass::GOTO; }
};

// Keeps the field of a request; the request itself is built when followed.
template <class Field, class Request> class RequestLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    // A plain value; for CharRequestLink it may still be uc::Everything when the href named a
    // value that did not read.
    const Field field;
    explicit RequestLink(const Field& x) : field(x) {}
    LinkClass clazz() const override { return LinkClass::GOTO; }
};
using CharRequestLink = RequestLink<uc::CharField, uc::CharFieldRequest>;
using EmojiRequestLink = RequestLink<uc::EmojiFields, uc::EmojiFieldRequest>;

class SearchDosLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    const uc::DosLang lang;
    explicit SearchDosLink(uc::DosLang x) : lang(x) {}
};

class SearchWinLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    const uc::WinLang lang;
    explicit SearchWinLink(uc::WinLang x) : lang(x) {}
};

class PopFontsLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    const char32_t cp;
    // From 0 to 33, as parsePopFontsLink checks.
    const int writingSystem;
    PopFontsLink(char32_t c, int ws) : cp(c), writingSystem(ws) {}
};

class GoHistoryLink final : public Link
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    // The history position as given in the href, not checked against any history size here.
    const unsigned index;
    explicit GoHistoryLink(unsigned x) : index(x) {}
};

class PopCpLink final : public HistoryLink
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    // A reference into the program-wide table, so obj() is the record's address and every card
    // link to the same character shares it.
    const uc::Cp& cp;
    explicit PopCpLink(const uc::Cp& x) : cp(x) {}
    std::u8string header() const override;
    const void* obj() const override { return &cp; }
};

class PopInputLink final : public HistoryLink
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    const uc::Cp& cp;
    explicit PopInputLink(const uc::Cp& x) : cp(x) {}
    std::u8string header() const override;
    // Differs from the character card of the same character: two history entries.
    const void* obj() const override { return reinterpret_cast<const char*>(&cp) + 1; }
};

// A popup of one row of a database table.
template <class T> class PopLink final : public HistoryLink
{
public:
    void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
            Gui& gui) const override;
    // A reference to a table row; its address is the link's history identity.
    const T& row;
    explicit PopLink(const T& x) : row(x) {}
    std::u8string header() const override;
    const void* obj() const override { return &row; }
};

// Keep including files from instantiating these; WikiLink.cpp holds the one definition of each.
extern template class GotoLinkT<0>;
extern template class GotoLinkT<1>;
extern template class GotoLinkT<2>;
extern template class RequestLink<uc::CharField, uc::CharFieldRequest>;
extern template class RequestLink<uc::EmojiFields, uc::EmojiFieldRequest>;
extern template class PopLink<uc::BidiClass>;
extern template class PopLink<uc::Category>;
extern template class PopLink<uc::Script>;
extern template class PopLink<uc::Term>;
extern template class PopLink<uc::BreakInfo>;
extern template class PopLink<uc::Version>;
extern template class PopLink<uc::old::Info>;
extern template class PopLink<uc::Block>;
extern template class PopLink<uc::GlyphStyleChannel>;

} // namespace mywiki

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QString>

#include "../uc/CompletedData.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/uc.h"
#include "wiki/MyWiki.h"

// A fixture language of tests/fixtures/wiki, read once and kept until the process ends.
inline const loc::Lang& wikiFixtureLang(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<loc::Lang>> langs;
    auto& p = langs[name];
    if (!p) {
        p = std::make_unique<loc::Lang>();
        if (!loc::parseLang(*p, std::filesystem::path(GLYPHARY_TEST_FIXTURES) / "wiki" / name))
            throw std::runtime_error("cannot read the fixture language " + name);
    }
    return *p;
}

// Makes a fixture language current with the database's names, as a language change does.
inline void activateWikiLang(const std::string& name)
{
    const auto& lang = wikiFixtureLang(name);
    lang.forceLoad();
    uc::finishTranslation(lang.alphaSort, lang.engTerms, lang.ellipsis.blocks, lang.alphaFixup);
    mywiki::translateDatingLoc();
}

// The database completed and the language "Tables" active: the texts of the table pages.
class TablesLang : public CompletedData
{
protected:
    void SetUp() override
    {
        CompletedData::SetUp();
        activateWikiLang("Tables");
    }
};

// Failure messages show QStrings as UTF-8.
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}

inline QString qs(std::u8string_view s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s.data()), qsizetype(s.size()));
}

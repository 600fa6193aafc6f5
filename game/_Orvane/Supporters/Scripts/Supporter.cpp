// A supporter card's texts.
#include "_Orvane/Supporters/Scripts/Supporter.h"

#include <vector>

#include "_Orvane/Supporters/Scripts/SupporterTexts.h"
#include "engine/text/Format.h"

namespace Orvane {

// Builds a card's origin and support lines once, in Awake, from its flags and the wording for the
// system language. Text refs are checked separately, so a card without an origin text still gets
// its support line.
std::string Supporter::GetLanguageName(int code) const {
    return LanguageName(code, ColumnFor(engine::Application::systemLanguage()));
}

void Supporter::Awake() {
    // The position in this array is the language code, so the order must match the rows of the
    // name table.
    const bool flags[9] = {english, filipino, spanish, chinese, malay, thai, french, japanese, german};
    std::string joined;
    for (int code = 0; code < 9; ++code) {
        if (!flags[code]) continue;
        // English and thai set on an English system give "English,Thai".
        if (!joined.empty()) joined += ",";
        joined += GetLanguageName(code);
    }
    const TextColumn column = ColumnFor(engine::Application::systemLanguage());
    if (engine::Text* from = txtFrom.get()) from->SetText(engine::Format(OriginFormat(column), strFrom));
    engine::Text* language = txtLanguage.get();
    if (!language) return;
    // The Korean line names the supporter and has no he or she form.
    if (column == TextColumn::Korean) {
        const std::string name = txtName ? txtName->text : "";
        language->SetText(engine::Format(kKoreanSupportText, name, joined));
    } else {
        language->SetText(engine::Format(SupportText(column, isFemale), joined));
    }
}

}  // namespace Orvane

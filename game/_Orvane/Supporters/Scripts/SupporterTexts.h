// The supporters panel's texts in the languages it speaks, picked by the system language.
#pragma once

#include <string>

#include "engine/core/Application.h"

namespace Orvane {

// The languages with texts of their own; every other system language reads Other (English).
enum class TextColumn {
    French, German, Indonesian, Japanese, Korean, Spanish, Thai, ChineseSimplified, ChineseTraditional, Other
};

TextColumn ColumnFor(engine::SystemLanguage language);
// The four panel titles, index 0 to 3.
const char* PanelTitle(TextColumn column, int index);
// The card's origin format ("From : {0}") and the he- and she-texts of its support line.
const char* OriginFormat(TextColumn column);
const char* SupportText(TextColumn column, bool female);
// The Korean support line: {0} the supporter's name, {1} the languages.
extern const char* const kKoreanSupportText;
// The name of language `code` (0 English ... 8 German) in the column's language; "" outside 0..8.
std::string LanguageName(int code, TextColumn column);

}  // namespace Orvane

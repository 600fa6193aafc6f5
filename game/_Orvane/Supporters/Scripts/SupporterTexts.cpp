// The supporters panel's texts, as the publisher wrote them.
#include "_Orvane/Supporters/Scripts/SupporterTexts.h"

namespace Orvane {
namespace {

// Keeps the wording of the panel and its cards in fixed tables and hands out single entries.
// ColumnFor turns a system language into a TextColumn, and that value, cast to an integer, indexes
// the titles, the card texts and the language names alike. The enumerator order and the language
// order in all three tables must therefore stay the same, and this count must equal the number of
// enumerators. The format strings come back with their placeholders unfilled; the caller formats
// them.
constexpr int kColumns = 10;

// The panel's four titles by column: French, German, Indonesian, Japanese, Korean, Spanish, Thai,
// Chinese (simplified), Chinese (traditional), any other.
const char* const kTitles[kColumns][4] = {
    {"LES EMPLOYES DE ORVANE", "ORVANE <color=RED>♥</color> nos supporters", "MERCI", "Présentez les employés de ORVANE."},
    {"ORVANE-MENSCHEN", "ORVANE <color=RED>♥</color> unsere Unterstützer", "DANKE", "Vorstellung der Menschen von ORVANE"},
    {"KOMUNITAS ORVANE", "ORVANE <color=RED>♥</color> pendukung kami", "TERIMA KASIH", "Perkenalkan komunitas ORVANE."},
    {"ORVANEの人々", "ORVANE <color=RED>♥</color> 当社のサポーターの皆様", "ありがとうございます", "ORVANEの人々をご紹介します。"},
    {"도움주신 분들", "ORVANE <color=RED>♥</color>", "감사합니다.", "오르베인의 친구들을 소개합니다."},
    {"PERSONAS ORVANE", "ORVANE <color=RED>♥</color> nuestros partidarios", "GRACIAS", "Presenta a las personas de ORVANE"},
    {"ORVANE PEOPLE", "ORVANE <color=RED>♥</color> ผู้สนับสนุนเราทุกท่าน", "ขอขอบคุณ", "เปิดตัวผู้คนของ ORVANE"},
    {"ORVANE 人物", "ORVANE <color=RED>♥</color> 我们的支持者", "谢谢您", "介绍 ORVANE 的人物。"},
    {"ORVANE 人", "ORVANE <color=RED>♥</color> 我們的支持者", "多謝", "介紹 ORVANE 的人。"},
    {"ORVANE PEOPLE", "ORVANE <color=RED>♥</color> our supporters", "THANK YOU", "Introduce ORVANE’s people."},
};

// Per column: the origin format, the he-text and the she-text (Korean writes its own).
const char* const kCardTexts[kColumns][3] = {
    {"De : {0}", "Il nous soutient \n<color='ORANGE'>{0}</color>", "Elle nous soutient \n<color='ORANGE'>{0}</color>"},
    {"Von : {0}", "Er unterstützt uns \n<color='ORANGE'>{0}</color>", "Sie unterstützt uns \n<color='ORANGE'>{0}</color>"},
    {"Dari : {0}", "Dia mendukung kami \n<color='ORANGE'>{0}</color>", "Ia mendukung kami \n<color='ORANGE'>{0}</color>"},
    {"送信者 : {0}", "彼は私たちを支援してくれる \n<color='ORANGE'>{0}</color>", "彼女は私たちをサポートしています \n<color='ORANGE'>{0}</color>"},
    {"출신 : {0}", "", ""},
    {"De : {0}", "Él nos apoya \n<color='ORANGE'>{0}</color>", "Ella nos apoya \n<color='ORANGE'>{0}</color>"},
    {"จาก : {0}", "เขาสนับสนุนเรา \n<color='ORANGE'>{0}</color>", "เธอสนับสนุนเรา \n<color='ORANGE'>{0}</color>"},
    {"来自 : {0}", "他支持我们 \n<color='ORANGE'>{0}</color>", "她支持我们 \n<color='ORANGE'>{0}</color>"},
    {"從 : {0}", "他支持我們 \n<color='ORANGE'>{0}</color>", "她支持我們 \n<color='ORANGE'>{0}</color>"},
    {"From : {0}", "He supports us \n<color='ORANGE'>{0}</color>", "She supports us \n<color='ORANGE'>{0}</color>"},
};

// Language names by code (rows) and column.
const char* const kLanguageNames[9][kColumns] = {
    {"anglais", "Englisch", "Inggris", "英語", "영어", "Inglés", "อังกฤษ", "英语", "英文", "English"},
    {"filipino", "Filipino", "Filipina", "フィリピン語", "따갈로그어", "Filipino", "ฟิลิปปินส์", "菲律宾语", "菲律賓文", "Filipino"},
    {"espagnol", "Spanisch", "Spanyol", "スペイン語", "스페인어", "Español", "สเปน", "西班牙语", "西班牙文", "Spanish"},
    {"chinois", "Chinesisch", "Tiongkok", "中国語", "중국어", "Chino", "จีน", "中文", "中文", "Chinese"},
    {"malais", "Malaiisch", "Malaysia", "マレー語", "말레어", "Malayo", "มาเลเซีย", "马来语", "馬來西亞文", "Malay"},
    {"thaï", "Thai", "Thailand", "タイ語", "태국어", "Tailandés", "ไทย", "泰语", "泰文", "Thai"},
    {"français", "Französisch", "Prancis", "フランス語", "불어", "Francés", "ฝรั่งเศส", "法语", "法文", "French"},
    {"japonais", "Japanisch", "Jepang", "日本語", "일어", "Japonés", "ญี่ปุ่น", "日语", "日文", "Japanese"},
    {"allemand", "Deutsch", "Jerman", "ドイツ語", "독어", "Alemán", "เยอรมัน", "德语", "德文", "German"},
};

}  // namespace

// Korean puts the name and the language list in one sentence, so its row in the card table leaves
// both support texts empty. A caller must choose this format for the Korean column instead of
// calling SupportText, or the line comes out blank.
const char* const kKoreanSupportText = "{0}는\n<color='ORANGE'>{1}</color>를 지원합니다.";

// A language without a case reads the last column, in English. Adding one takes a new enumerator,
// a case here, a larger kColumns and an entry at the same position in every table.
TextColumn ColumnFor(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::French: return TextColumn::French;
        case SystemLanguage::German: return TextColumn::German;
        case SystemLanguage::Indonesian: return TextColumn::Indonesian;
        case SystemLanguage::Japanese: return TextColumn::Japanese;
        case SystemLanguage::Korean: return TextColumn::Korean;
        case SystemLanguage::Spanish: return TextColumn::Spanish;
        case SystemLanguage::Thai: return TextColumn::Thai;
        case SystemLanguage::ChineseSimplified: return TextColumn::ChineseSimplified;
        case SystemLanguage::ChineseTraditional: return TextColumn::ChineseTraditional;
        default: return TextColumn::Other;
    }
}

// Only the index is range-checked; the column must be a real enumerator, such as ColumnFor
// returns. German with index 2 gives "DANKE", and index 4 gives "".
const char* PanelTitle(TextColumn column, int index) {
    if (index < 0 || index > 3) return "";
    return kTitles[static_cast<int>(column)][index];
}

// Entry 0 of a row is the origin format: the German one filled with "Wien" reads "Von : Wien".
const char* OriginFormat(TextColumn column) { return kCardTexts[static_cast<int>(column)][0]; }

// Entry 1 is the he-text and entry 2 the she-text; the Korean row answers "" to both.
const char* SupportText(TextColumn column, bool female) { return kCardTexts[static_cast<int>(column)][female ? 2 : 1]; }

// Here the code is the row and the language the column, the reverse of the other two tables, where
// the language is the row. Code 2 in the French column reads row 2, entry 0: "espagnol". The range
// check comes first because the code is used directly as an array index.
std::string LanguageName(int code, TextColumn column) {
    if (code < 0 || code > 8) return "";
    return kLanguageNames[code][static_cast<int>(column)];
}

}  // namespace Orvane

/*
 * Holds the engine's wording in one table and hands out a converted string for an id. The table is
 * converted as a whole on the first request, and later requests just index the result. Many
 * entries are fragments that callers join around a word or number, so the wording of an opener and
 * its closers has to fit together.
 */
#include "scenario/SceTexts.h"

#include <array>
#include <utility>

#include "foundation/Cp932Texts.h"

namespace {

// The entries stand in the order of the enum, and a new id needs an entry here. Those that begin
// with a closing bracket follow an opener and a word: BadOperator after FlagWordOpen and the word
// "=>" gives 「=>」は比較演算子ではありません。 Limits quoted in the wording are plain text, so changing a
// constant such as the compiler's 999-byte line limit means changing the sentence too.
constexpr std::pair<SceText, const char*> kTexts[] = {
    {SceText::LogStart, "*** スクリプトコンパイル　エラー記録 開始 ***"},
    {SceText::LogEnd, "*** スクリプトコンパイル　エラー記録 終了 ***"},
    {SceText::FlagWordOpen, "「"},
    {SceText::FlagWordClose, "」を検索してください。　--- フラグの指定に誤りがあります。 ---"},
    {SceText::ReportCaption, "スクリプトメッセージ"},
    {SceText::LabelsFull, "登録できるラベル数に限界がきてしまいました……"},
    {SceText::JumpsFull, "登録できるジャンプラベル数に限界がきてしまいました……"},
    {SceText::TextsFull, "登録できるテキスト数に限界がきてしまいました……"},
    {SceText::MissingLabelOpen, "飛び先ラベル「"},
    {SceText::MissingLabelClose, "」が発見できませんでした"},
    {SceText::PictureOpen, "画像ファイル「"},
    {SceText::SoundOpen, "音ファイル「"},
    {SceText::Unused, "」は、スクリプト内で使用されていません。"},
    {SceText::Missing, "」は存在しません。"},
    {SceText::NoCgFolder, "CGフォルダが存在しない"},
    {SceText::NoVoiceFolder, "voiceフォルダが存在しない"},
    {SceText::Progress, "処理済みの行："},
    {SceText::NoEndIf, "「endif」が存在しないため、「if」の終了が判別できません。"},
    {SceText::NoEndSelect, "「endselect」が存在しないため、「select」の終了が判別できません。"},
    {SceText::NoEndCardSelect, "「endcardselect」が存在しないため、「cardselect」の終了が判別できません。"},
    {SceText::NoSelectPrintEnd, "選択肢(SP命令)で end を入れ忘れている可能性があります"},
    {SceText::GosubLimit, "GOSUBで飛べる限界を超えました"},
    {SceText::DebugLinesFull, "デバッグ用のシナリオを保持する領域の限界を超えました。\r\nプログラマに連絡ください。"},
    {SceText::System, "SYSTEM"},
    {SceText::NotFlagWord, "」はフラグを指す語ではありません。"},
    {SceText::ValueWord, "」は値として使えません（c、v で始まる語）。"},
    {SceText::BadOperator, "」は比較演算子ではありません。"},
    {SceText::StrayElse, "「else」に対応する「if」がありません。"},
    {SceText::StrayEndIf, "「endif」に対応する「if」がありません。"},
    {SceText::IfTooDeep, "「if」の入れ子が深すぎます（19 段まで）。"},
    {SceText::StrayCase, "「case」が選択肢の外にあります。"},
    {SceText::StrayBreak, "「break」が選択肢の外にあります。"},
    {SceText::StrayContinue, "「continue」が選択肢の外にあります。"},
    {SceText::StrayEndSelect, "選択肢の終わりに対応する始まりがありません。"},
    {SceText::NestedSelect, "選択肢の中に選択肢は置けません。"},
    {SceText::TooManyChoices, "選択肢が多すぎます（Select は 5 個、CardSelect は 2 個まで）。"},
    {SceText::NoChoices, "選択肢がひとつもありません。"},
    {SceText::WordTooLong, "語が長すぎます。"},
    {SceText::LineTooLong, "メッセージが長すぎます（999 バイトまで）。"},
    {SceText::SpeakerTooLong, "話者名が長すぎます（199 バイトまで）。"},
    {SceText::VoiceTooShort, "ボイス名が 8 バイトに足りません。"},
    {SceText::EmptyText, "空のテキストは登録できません。"},
    {SceText::UnclosedBracket, "閉じ括弧がないままファイルが終わりました。"},
    {SceText::ImageTooLarge, "スクリプトが大きすぎます（3,000,000 バイトまで）。"},
    {SceText::TooManyMessages, "メッセージ行が多すぎます。"},
    {SceText::FlagNumberOpen, "フラグ番号 "},
    {SceText::FlagNumberClose, " は範囲外です（0～799）。"},
    {SceText::BadInstruction, "シナリオの命令が壊れているため実行を止めました。"},
    {SceText::NoProgress, "シナリオが先へ進まないため実行を止めました。"},
    {SceText::BadGosub, "GOSUB の戻り先が壊れているため実行を止めました。"},
    {SceText::BadJump, "飛び先がシナリオの外にあるため実行を止めました。"},
    {SceText::BadImage, "シナリオファイルが壊れています。"},
    {SceText::NoImage, "シナリオファイル「brw_sce.dat」が見つからないか、読み込めません。"},
    {SceText::DefineBadRecord, "」の指定が範囲外です（定義ファイル）。"},
    {SceText::DefineBadFile, "定義ファイルが壊れています。"},
    {SceText::FileOpen, "ファイル「"},
    {SceText::SourceUnreadable, "」が空か、読み込めないため、コンパイルできません。"},
    {SceText::CannotWrite, "」を書き込めないため、コンパイルの結果を残せません。"},
    {SceText::DefineFull, "定義ファイルの記録が多すぎて、書き込める大きさを超えました。"},
    {SceText::DefineSkippedOpen, "定義ファイルの壊れた記録を読み飛ばしました（種類 "},
    {SceText::DefineSkippedAt, "、位置 "},
    {SceText::DefineSkippedClose, "）。"},
    {SceText::ThoughtBracket, "（"},
    {SceText::NoticeBracket, "【"},
    {SceText::ChoiceTaken, "選択："},
};

}  // namespace

const std::string& SceTextOf(SceText id) {
    // Built once, on the first call, and kept until the program ends, so a returned reference
    // stays good between calls.
    static const auto texts = Cp932Texts(kTexts);
    // The enum counts from 0 without gaps, so its value is the index: LogStart reads element 0,
    // LogEnd element 1.
    return texts[static_cast<size_t>(id)];
}

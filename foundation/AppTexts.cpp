/*
 * Looks up the program's box messages by id, converting the whole UTF-8 table to CP932 on the
 * first request and indexing the finished array after that.
 */
#include "foundation/AppTexts.h"

#include <array>
#include <iterator>
#include <utility>

#include "foundation/Cp932Texts.h"

namespace {

// The row count sizes the converted array and each id is its index, so every AppText value needs
// exactly one row, in any order. The present 18 rows fill indexes 0 to 17; an enum value added
// without a row would put the last id past the end.
constexpr std::pair<AppText, const char*> kTexts[] = {
    {AppText::System, "SYSTEM"},
    {AppText::SourceNotLocked, "元をロックすることができません"},
    {AppText::TargetNotLocked, "先をロックすることができません"},
    {AppText::NoBackBuffer, "バックバッファが取得できません"},
    {AppText::ThumbnailNotSaved, "セーブ画像を書き込めませんでした。データは画像なしでセーブされています。"},
    {AppText::SlotNotLoaded, "セーブデータを読み込めませんでした。"},
    {AppText::KeptOpen, "保存ファイル「"},
    {AppText::KeptMiddle, "」を読み込めなかったため、元のファイルを「"},
    {AppText::KeptClose, "」として残し、新しいファイルに保存しました。"},
    {AppText::NoDisplay, "画面を表示できません。ディスプレイに接続できませんでした。"},
    {AppText::NoInstanceLock, "ゲームがすでに起動しているかどうかを確かめられないため、起動できません。"},
    {AppText::NoWindow, "ゲームのウィンドウを作成できませんでした。"},
    {AppText::CompileFailed, "スクリプトのコンパイルに失敗しました。詳しくは「compile.log」を見てください。"},
    {AppText::MissingPictureOpen, "画像ファイル「"},
    {AppText::MissingPictureClose,
     "」は存在しません。\r\n\r\n正常にインストールされていない可能性などがあるので、連絡をおねがいします。"},
    {AppText::UnreadablePictureClose,
     "」を読み込めませんでした。ファイルが壊れている可能性があります。\r\n\r\n"
     "正常にインストールされていない可能性などがあるので、連絡をおねがいします。"},
    {AppText::ScreenTooSmall,
     "現在の解像度ではゲームをプレイできません。\r\n1024x768 以上の設定でゲームを起動してください。"},
    {AppText::ScreenModeFailed, "画面モードを切り替えられませんでした。ウィンドウモードで続けます。"},
};

}  // namespace

const std::string& AppTextOf(AppText id) {
    static const auto texts = Cp932Texts(kTexts);
    return texts[static_cast<size_t>(id)];
}

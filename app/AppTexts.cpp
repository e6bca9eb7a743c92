/*
 * Turns a table of UTF-8 texts into code page 932 strings on the first request and from then on
 * hands out references into that one array. Each text is placed by the number of its id, so the
 * order of the rows does not matter.
 */
#include "app/AppTexts.h"

#include <array>
#include <iterator>
#include <utility>

#include "platform/TextCodec.h"

namespace {

// The ids must cover 0 to 12 without a gap or a repeat: the array made from these 13 rows has just
// 13 places.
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
};

std::array<std::string, std::size(kTexts)> Convert() {
    std::array<std::string, std::size(kTexts)> out;
    for (const auto& [id, utf8] : kTexts) out[static_cast<size_t>(id)] = plat::Cp932FromUtf8(utf8);
    return out;
}

}  // namespace

// The reference stays good until the program ends its static objects, so callers may keep it.
const std::string& AppTextOf(AppText id) {
    static const auto texts = Convert();
    return texts[static_cast<size_t>(id)];
}

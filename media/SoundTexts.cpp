/*
 * Pairs the sound system's text ids with their UTF-8 wording and converts the table on first use.
 */
#include "media/SoundTexts.h"

#include <array>
#include <utility>

#include "foundation/Cp932Texts.h"

namespace {

constexpr std::pair<SoundText, const char*> kTexts[] = {
    {SoundText::Message, "MESSAGE"},
    {SoundText::CooperativeLevel, "DS CooperativeLevl Set FALSE"},
    {SoundText::PrimaryBuffer, "PRIMARY BUFFER CREATE FAILED!"},
    {SoundText::NoMemory, "MEMORY GET FAILED"},
    {SoundText::NoListener, "DS 3D LISTENER FALSE"},
    {SoundText::LockFailed, "サウンドバッファのロックに失敗"},
    {SoundText::AmbientChannel, "環境音のパラメータが間違っています。"},
    {SoundText::System, "SYSTEM"},
};
// An id added without its text stops the build here.
static_assert(std::size(kTexts) == static_cast<size_t>(SoundText::Count));

}  // namespace

const std::string& SoundTextOf(SoundText id) {
    // Built once, at the first call, and kept until the program ends.
    static const auto texts = Cp932Texts(kTexts);
    return texts[static_cast<size_t>(id)];
}

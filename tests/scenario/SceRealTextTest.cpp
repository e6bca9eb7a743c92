// Real text through the whole engine: the demo's scenario, and a scenario
// of several thousand lines of real Japanese built from Debian's vim tutor.
#include "SceneTestSupport.h"
#include "foundation/GString.h"

using namespace scetest;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FindTutor() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/vim", ec)) {
        std::filesystem::path p = entry.path() / "tutor" / "tutor.ja.sjis";
        if (std::filesystem::exists(p)) return p.string();
    }
    return "";
}

// One line of the tutor as a message of the narrator: separators and the
// bytes that start comments or quoted words become full-width characters,
// walking character boundaries so that trail bytes stay as they are.
std::string TutorLine(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (GString::IsLeadByte(line[i]) && i + 1 < line.size()) {
            out += line.substr(i++, 2);
        } else if (c == ' ' || c == '\t') {
            out += "\x81\x40";
        } else if (c == ',') {
            out += "\x81\x43";
        } else if (c == '"') {
            out += "\x81\x68";
        } else if (c == '/') {
            out += "\x81\x5e";
        } else if (c != '\r') {
            out += static_cast<char>(c);
        }
    }
    return out;
}

class SceRealText : public SceneFixture {
protected:
    void PlayThrough() {
        for (int i = 0; i < 20000 && !host_.titles && !host_.ended; ++i) {
            if (host_.subState == 4) {
                host_.subState = 0;
                sce_->RunToCase(1);
            }
            host_.subState = 0;
            sce_->Run(0);
        }
    }
};

}  // namespace

TEST_F(SceRealText, DemoScenarioPlaysToTheTitle) {
    const char* root = std::getenv("BRAMBLE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    LoadScanner(defs_.SourceScanner(), Sjis(ReadFile(std::string(root) + "/demo/src/brw_define.txt")));
    ASSERT_TRUE(defs_.CompileDefine() && defs_.ParseDefine());
    Start(ReadFile(std::string(root) + "/demo/src/brw_sce.txt"));
    PlayThrough();
    EXPECT_EQ(host_.titles, 1);
    // The event pictures of the scenes played are unlocked for the gallery,
    // those of the other route are not.
    auto seen = [&](const char* name) {
        for (int i = 0; i < defs_.GetCgCount(); ++i) {
            if (std::strcmp(defs_.GetCgName(i), name) == 0) return g_Config.GetData()->cgSeen[i] != 0;
        }
        ADD_FAILURE() << name << " is not in the picture table";
        return false;
    };
    for (const char* name : {"ev02a", "ev03a", "ev04a", "ev04b", "ev06b", "ev08b", "ev10a", "ev07a", "ev05a", "ev05c", "ev09a",
                             "ev14b", "ev14c"})
        EXPECT_TRUE(seen(name)) << name;
    for (const char* name : {"ev12a", "ev15a", "ev13a"}) EXPECT_FALSE(seen(name)) << name;
    // Each scene saves its flow-chart slot, and slot 80 once its picture shows.
    // The first choice went through the gate: the house's route follows
    // the common scenes, and the town's scenes are never seen.
    EXPECT_EQ(host_.slots, (std::vector<int>{100, 80, 101, 80, 102, 80, 103, 80, 104, 80, 105, 80}));
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(Global(199 + n), n <= 6 ? 1 : 0) << n;
    std::vector<std::string> shown = Shown();
    ASSERT_GT(shown.size(), 20u);
    EXPECT_EQ(shown.front(), "春の夕暮れ。@[茨:いばら]に縁取られた細い小道を、ひとりで歩いていた。");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "窓の外では、茨の蕾がひとつ、静かにほころびはじめていた。"),
              shown.end());
    EXPECT_EQ(shown.back(), "「いつでも。茨の道は、もう迷わずに通れるはずですから」");
    // The first choice was taken: its branch was shown, the other not.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "「せっかくここまで来たんだ。行ってみよう」"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "「暗くなる前に、宿を探したほうがいいかも」"), shown.end());
}

TEST_F(SceRealText, ThousandsOfTutorLines) {
    std::string tutor = FindTutor();
    if (tutor.empty()) GTEST_SKIP() << "tutor.ja.sjis is not installed";
    std::string text = ReadFile(tutor);
    std::vector<std::string> lines;
    std::string source = "CompileLevel 2\n";
    for (int round = 0; round < 6; ++round) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::string body = TutorLine(line);
            if (body.empty()) continue;
            std::string message = "\x88\xc4\x93\xe0\x81\x75" + body + "\x81\x76";  // 案内「...」
            if (message.size() > 999) continue;
            lines.push_back(body);
            source += message + "\r\n";
            if (lines.size() % 500 == 0) source += "SaveStatus \x88\xc4\x93\xe0\r\nKeyWait\r\n";
        }
    }
    ASSERT_GT(lines.size(), 3000u);
    Compiled c = CompileBytes(source, host_, folder_, 2);
    ASSERT_TRUE(c.ok) << c.log;
    EXPECT_EQ(c.messages, static_cast<int>(lines.size()));
    ASSERT_TRUE(sce_->LoadImage(c.image.data(), static_cast<uint32_t>(c.image.size())));
    PlayThrough();
    EXPECT_EQ(host_.ended, 1);
    std::vector<RecordedCall> messages = host_.Calls(0xc9);
    ASSERT_EQ(messages.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(messages[i].texts[1], "\x81\x75" + lines[i] + "\x81\x76") << i;
        ASSERT_EQ(messages[i].values[2], static_cast<int32_t>(i));
    }
}

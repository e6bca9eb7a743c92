/*
 * Runs one movie at a time through a graph that plays it and a presenter that shows its frames.
 * Init builds both, Play opens a file in the graph, and Poll advances it and handles the end,
 * either by rewinding or by tearing both down. After such a teardown Play only notes the name and
 * the loop flag until Init has built a new graph.
 */
#include "media/GDShow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/GString.h"
#include "media/CAllocator.h"
#include "media/GDSound.h"
#include "media/MovieGraph.h"
#include "media/MovieResults.h"
#include "platform/Platform.h"

namespace {

void LogMovie(const char* name, const std::string& what) {
    std::fprintf(stderr, "movie %s: %s\n", name, what.c_str());
}

}  // namespace

GDShow::GDShow() = default;

GDShow::~GDShow() { Terminate(); }

int32_t GDShow::Init(plat::Window* window) {
    if (ready_) return movie::kOk;
    window_ = window;
    const int32_t result = BuildGraph();
    if (result == movie::kOk) {
        ready_ = true;
    } else {
        Terminate();
    }
    return result;
}

int32_t GDShow::BuildGraph() {
    int32_t result = movie::kOk;
    // Kept in a local until its check has passed, so a failure leaves the members untouched.
    auto allocator = std::make_unique<CAllocator>(&result, window_);
    if (result != movie::kOk) return result;
    // Without a sound device the movie keeps its own time and is silent.
    std::unique_ptr<plat::SoundDevice> own;
    plat::SoundDevice* sound = sound_ ? sound_->GetDevice() : nullptr;
    if (!sound && plat::Sound().CreateDevice(&own) == plat::DS_OK) sound = own.get();
    allocator_ = std::move(allocator);
    // The graph takes over a device opened here, while the raw pointer beside it still refers to
    // that same device.
    graph_ = std::make_unique<MovieGraph>(sound, std::move(own));
    SetGraphPresent(true);
    return movie::kOk;
}

// The release store pairs with the acquire load in HasGraph, which other threads call.
void GDShow::SetGraphPresent(bool present) { hasGraph_.store(present, std::memory_order_release); }

int32_t GDShow::Play(const char* fileName, int32_t loop) {
    GString::CopyFitting(fileName_, sizeof(fileName_), fileName);
    loop_ = loop == 1 ? 1 : 0;
    if (!graph_) return movie::kOk;
    // A second Play replaces the movie that runs.
    const std::string problem = graph_->RenderFile(fileName_, *allocator_);
    if (!problem.empty()) LogMovie(fileName_, problem + "; it ends at once");
    graph_->Run();
    // A kept position serves one Play only; it is cleared so that the next one starts at the
    // beginning.
    if (savedPosition_ != 0) {
        graph_->SetPosition(savedPosition_);
        savedPosition_ = 0;
    }
    return movie::kOk;
}

int32_t GDShow::Poll() {
    if (!graph_) return 0;
    graph_->Update(*allocator_);
    int32_t code = 0;
    if (!graph_->GetEvent(&code)) return 1;
    if (code == movie::kEventComplete) {
        // Read before Stop(0), which destroys the graph and clears the file name the log line
        // needs.
        const std::string problems = graph_->Problems();
        if (!problems.empty()) LogMovie(fileName_, problems);
        // A movie that never opened would only complete again: it ends.
        if (loop_ == 1 && graph_->HasMovie()) {
            graph_->SetPosition(0);
        } else {
            Stop(0);
        }
    }
    // Also given when Stop(0) has just removed the graph; the next Poll then answers 0.
    return 1;
}

int64_t GDShow::GetPosition() const { return graph_ ? graph_->GetPosition() : 0; }

void GDShow::Stop(int32_t keepPosition) {
    if (!graph_) return;
    // The position must be read first, because Terminate destroys the graph it comes from.
    savedPosition_ = keepPosition == 1 ? graph_->GetPosition() : 0;
    graph_->Stop();
    Terminate();
    if (keepPosition != 1) fileName_[0] = '\0';
}

bool GDShow::SetVolume(int32_t volume) {
    if (volume < movie::kVolumeSilent || volume > movie::kVolumeFull) return false;
    if (graph_) graph_->SetVolume(volume);
    return true;
}

void GDShow::Terminate() {
    ReleaseInterfaces();
    ready_ = false;
}

void GDShow::ReleaseInterfaces() {
    SetGraphPresent(false);
    // The graph first: its stream's thread stops (boundedly) before the
    // presenter's texture goes.
    graph_.reset();
    allocator_.reset();
}

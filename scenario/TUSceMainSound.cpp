// Sound, movie and animation instructions: their operands decoded for the
// host's sound calls; movies are marked seen and the animation stage entered
// and left here.
#include <cstring>

#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/SystemRecord.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSceMain.h"

namespace {

template <size_t N>
void CopyName(char (&field)[N], const char* text) {
    std::strncpy(field, text ? text : "", N - 1);
    field[N - 1] = '\0';
}

}  // namespace

void TUSceMain::OpVideoStart(const SceAt&) {
    int n = U(0);
    if (n < kMovieSeenCount && Sys().movieSeen[n] == 0) {
        Sys().movieSeen[n] = 1;
        host_->SaveSystemFile();
    }
}

void TUSceMain::OpVideoEnd(const SceAt& at) { host_->VideoEnd(at); }
void TUSceMain::OpMusicPlay(const SceAt& at) { host_->MusicPlay(SceMusic{at, U(0)}); }
void TUSceMain::OpMusicStop(const SceAt& at) { host_->MusicStop(at); }
void TUSceMain::OpSoundEffectPlay(const SceAt& at) { host_->SoundEffectPlay(SceSound{at, 0, T(0)}); }
void TUSceMain::OpSoundEffectStop(const SceAt& at) { host_->SoundEffectStop(at); }
// The loop's name is kept in the save record before it starts, so that a
// restored game starts it again; the channel is checked by its row.
void TUSceMain::OpAmbientPlay(const SceAt& at) {
    const int ch = U(0);
    if (!at.scan) CopyName(Play().ambient[ch - 1], T(1));
    host_->AmbientPlay(SceSound{at, ch, Play().ambient[ch - 1]});
}

void TUSceMain::OpAmbientStop(const SceAt& at) {
    if (!at.scan) Play().ambient[U(0) - 1][0] = '\0';
    host_->AmbientStop(SceSound{at, U(0), nullptr});
}

void TUSceMain::OpAmbientStopAll(const SceAt& at) {
    if (!at.scan)
        for (auto& name : Play().ambient) name[0] = '\0';
    host_->AmbientStopAll(at);
}

void TUSceMain::StartMovie(const SceAt& at, bool loop) { host_->MoviePlay(SceMovie{at, I(0), T(1), loop}); }
void TUSceMain::OpMoviePlay(const SceAt& at) { StartMovie(at, false); }
void TUSceMain::OpMoviePlayLoop(const SceAt& at) { StartMovie(at, true); }

void TUSceMain::OpMovieStop(const SceAt& at) { host_->MovieStop(at); }

void TUSceMain::StartAnime(const SceAt& at, bool back) {
    host_->AnimeStart(SceAnime{at, T(0), I(1), I(2), I(3), I(4), I(5), back});
}
void TUSceMain::OpAnimeStart(const SceAt& at) { StartAnime(at, false); }
void TUSceMain::OpAnimeStartBack(const SceAt& at) { StartAnime(at, true); }

void TUSceMain::OpAnimeStop(const SceAt& at) { host_->AnimeStop(SceAnimeStop{at, I(0)}); }

void TUSceMain::OpAnimeStage(const SceAt&) {
    savedSubState_ = host_->GetSubState();
    host_->RequestSubState(PlaySub::AnimeStage);
}

void TUSceMain::OpAnimeStageEnd(const SceAt&) { host_->RequestSubState(savedSubState_); }

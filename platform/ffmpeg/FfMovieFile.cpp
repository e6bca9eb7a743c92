/*
 * Lets FFmpeg demux a movie through the platform's file handles by way of a custom AVIOContext
 * with its own read and seek callbacks. OpenMovieFile builds the reader first, attaches it to a
 * format context and then opens and probes the container. The IoFile belongs to the AVIOContext
 * through its opaque pointer, and FreeIo releases both. FFmpeg does not free a custom reader, so
 * each failure path and FormatCloser must do so.
 */
#include "platform/ffmpeg/FfMovieFile.h"

#include <algorithm>
#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "platform/Platform.h"

namespace plat::ffmpeg {
namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// The containers movies come in; FFmpeg's picture readers are left out.
constexpr char kMovieFormats[] = "mpeg,mpegts,mpegvideo,avi,mov,matroska,webm,ogg,asf,flv";

struct IoFile {
    std::unique_ptr<FileHandle> handle;
    uint64_t position = 0;
    uint64_t size = 0;
};

int ReadFile(void* opaque, uint8_t* buffer, int size) {
    auto* file = static_cast<IoFile*>(opaque);
    uint32_t done = 0;
    // A failed read and the end of the file need different codes: zero bytes read becomes
    // AVERROR_EOF, as FFmpeg does not take 0 to mean the end.
    if (size <= 0 || !file->handle->Read(buffer, uint32_t(size), &done)) return AVERROR(EIO);
    file->position += done;
    return done == 0 ? AVERROR_EOF : int(done);
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<IoFile*>(opaque);
    // AVSEEK_FORCE is a hint that may be combined with the other values, so it is removed before
    // they are compared.
    whence &= ~AVSEEK_FORCE;
    // This is a question about the size, and the position must not move.
    if (whence == AVSEEK_SIZE) return int64_t(file->size);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = int64_t(file->position);
    else if (whence == SEEK_END) base = int64_t(file->size);
    else if (whence != SEEK_SET) return AVERROR(EINVAL);
    const int64_t target = base + offset;
    if (target < 0 || !file->handle->Seek(uint64_t(target))) return AVERROR(EINVAL);
    // Updated after the handle has moved, so a failed seek leaves the position for SEEK_CUR
    // correct.
    file->position = uint64_t(target);
    return target;
}

int Interrupted(void* opaque) { return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

// Playlists and the like would open further files: refuse them all.
int RefuseNested(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

void FreeIo(AVIOContext* io) {
    if (!io) return;
    delete static_cast<IoFile*>(io->opaque);
    // The buffer is freed through the context because FFmpeg may have replaced the one first
    // passed in, and avio_context_free does not free it.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

AVIOContext* OpenIo(std::string_view path, std::string* error) {
    auto file = std::make_unique<IoFile>();
    file->handle = Files().Open(path, FileOpen::ReadOnly);
    if (!file->handle || !file->handle->GetSize(&file->size)) {
        *error = "the file cannot be opened";
        return nullptr;
    }
    // FFmpeg may free or replace this buffer itself, so it must come from av_malloc.
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, file.get(), ReadFile, nullptr, SeekFile)
                             : nullptr;
    if (!io) {
        av_free(buffer);
        *error = "out of memory";
        return nullptr;
    }
    // From here the AVIOContext owns the IoFile; until now a failure frees it through the
    // unique_ptr.
    file.release();
    return io;
}

}  // namespace

void FormatCloser::operator()(AVFormatContext* context) const {
    // Closing frees the context, so the reader is fetched first. It is freed last, as the demuxer
    // may still use it while closing.
    AVIOContext* io = context->pb;
    avformat_close_input(&context);
    FreeIo(io);
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

FormatPtr OpenMovieFile(std::string_view path, const std::atomic<bool>* stop, std::string* error) {
    AVIOContext* io = OpenIo(path, error);
    if (!io) return nullptr;
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        FreeIo(io);
        *error = "out of memory";
        return nullptr;
    }
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The context frees this string with itself, so it needs a copy from FFmpeg's allocator.
    context->format_whitelist = av_strdup(kMovieFormats);
    context->io_open = RefuseNested;
    // The cast only fits the callback's signature: Interrupted reads the flag and does not write
    // it.
    context->interrupt_callback = {Interrupted, const_cast<std::atomic<bool>*>(stop)};
    if (int rc = avformat_open_input(&context, "", nullptr, nullptr); rc < 0) {
        FreeIo(io);  // the failed open has freed the context but not our reader
        *error = "not a movie (" + ErrorText(rc) + ")";
        return nullptr;
    }
    // From here the closer frees context and reader together, on the failure below too.
    FormatPtr format(context);
    if (int rc = avformat_find_stream_info(context, nullptr); rc < 0) {
        *error = "its streams cannot be read (" + ErrorText(rc) + ")";
        return nullptr;
    }
    return format;
}

}  // namespace plat::ffmpeg

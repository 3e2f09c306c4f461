#include "platform/host/video_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <pthread.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/machine/fm_chip.h"

namespace {

// Frames waiting for the encoder: a quarter of a second of retraces, enough
// to ride out the encoder's uneven pace without holding the machine back.
constexpr size_t kQueuedFramesLimit = 16;
// Video times in the 90 kHz units of MPEG, some 11 us: finer than any
// player shows, and the same for both containers.
constexpr AVRational kVideoTimeBase = {1, 90000};
constexpr int kArchiveSlices = 16;  // FFV1 encodes slices in parallel
constexpr int kSharingSampleRate = 48000;
constexpr int64_t kSharingAudioBitRate = 192000;
// x264's "fast" takes some 26 ms of a core a 1600x1200 frame and keeps only
// about six cores busy: a 48 s run records in 16 s. "superfast" keeps CABAC
// and records it in 9 s; on the scene's flat pixel art what that costs at
// the same quality is the file's size (37 MB in place of 19), not the picture.
constexpr char kSharingPreset[] = "superfast";

bool EndsWith(const std::string& text, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

bool IsArchive(const std::string& path) { return EndsWith(path, ".mkv"); }

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

int64_t VideoTime(uint64_t ns) { return static_cast<int64_t>((ns * 9 + 50'000) / 100'000); }

// The picture at its own size as B, G, R, 0 bytes a pixel, the form both
// encoders' frames are made from.
int ToBgr0(const ViewerPicture& picture, std::vector<uint8_t>& out) {
  size_t pixels = static_cast<size_t>(PictureWidth(picture)) * PictureHeight(picture);
  out.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* colour = PictureColour(picture, i);
    out[i * 4] = colour[2], out[i * 4 + 1] = colour[1], out[i * 4 + 2] = colour[0], out[i * 4 + 3] = 0;
  }
  return PictureWidth(picture);
}

struct Plane {
  const uint8_t* pixels;
  int width, height, pitch;
};

// Scales a plane of `bytes`-byte pixels by nearest neighbour: each target
// pixel shows the source pixel under its centre, which for the graphics
// frame into 1600 x 1200 is exactly 5 x 6 pixels a source pixel. A row is
// built once and copied to the target rows that show the same source row.
void ScaleNearest(Plane source, int bytes, uint8_t* target, int width, int height, int pitch) {
  std::vector<int> columns(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) columns[x] = (2 * x + 1) * source.width / (2 * width) * bytes;
  int shownRow = -1;
  const uint8_t* shown = nullptr;
  for (int y = 0; y < height; ++y) {
    uint8_t* out = target + static_cast<ptrdiff_t>(y) * pitch;
    int sy = (2 * y + 1) * source.height / (2 * height);
    if (sy == shownRow) {
      std::copy(shown, shown + static_cast<ptrdiff_t>(width) * bytes, out);
      continue;
    }
    const uint8_t* in = source.pixels + static_cast<ptrdiff_t>(sy) * source.pitch;
    for (int x = 0; x < width; ++x) std::copy(in + columns[x], in + columns[x] + bytes, out + x * bytes);
    shownRow = sy, shown = out;
  }
}

// Copies the packets of one open input into a new .mp4 whose index FFmpeg
// puts at the front once they are all written.
int WriteFaststartCopy(AVFormatContext* in, const std::string& target) {
  AVFormatContext* out = nullptr;
  int error = avformat_alloc_output_context2(&out, nullptr, "mp4", target.c_str());
  for (unsigned i = 0; error >= 0 && i < in->nb_streams; ++i) {
    AVStream* stream = avformat_new_stream(out, nullptr);
    if (!stream) error = AVERROR(ENOMEM);
    else if ((error = avcodec_parameters_copy(stream->codecpar, in->streams[i]->codecpar)) >= 0)
      stream->codecpar->codec_tag = 0, stream->time_base = in->streams[i]->time_base;
  }
  AVDictionary* flags = nullptr;
  av_dict_set(&flags, "movflags", "faststart", 0);
  if (error >= 0 && (error = avio_open(&out->pb, target.c_str(), AVIO_FLAG_WRITE)) >= 0)
    error = avformat_write_header(out, &flags);
  av_dict_free(&flags);
  AVPacket* packet = av_packet_alloc();
  while (error >= 0 && (error = av_read_frame(in, packet)) >= 0) {
    av_packet_rescale_ts(packet, in->streams[packet->stream_index]->time_base, out->streams[packet->stream_index]->time_base);
    error = av_interleaved_write_frame(out, packet);
  }
  av_packet_free(&packet);
  if (error == AVERROR_EOF && (error = av_write_trailer(out)) >= 0) error = avio_closep(&out->pb);
  if (out && out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return error;
}

// The index of a sharing file at its front, so that a browser plays it as
// it loads. The copy is made beside the file and renamed over it: until
// then the file is whole and playable, whatever stops the copy (a full
// disk, a kill), and a failed copy is removed.
int MoveIndexToFront(const std::string& path) {
  std::string copy = path + ".XXXXXX";
  int fd = mkstemp(copy.data());
  if (fd < 0) return AVERROR(errno);
  struct stat file;
  if (stat(path.c_str(), &file) == 0) fchmod(fd, file.st_mode & 07777);  // the mode the recording was made with
  close(fd);
  AVFormatContext* in = nullptr;
  int error = avformat_open_input(&in, path.c_str(), nullptr, nullptr);
  if (error >= 0 && (error = avformat_find_stream_info(in, nullptr)) >= 0) error = WriteFaststartCopy(in, copy);
  avformat_close_input(&in);
  if (error >= 0 && std::rename(copy.c_str(), path.c_str()) != 0) error = AVERROR(errno);
  if (error < 0) std::remove(copy.c_str());
  return error;
}

struct Item {
  enum class Kind : uint8_t { Frame, Sound, End } kind;
  AVFrame* frame = nullptr;  // the encoder's input, its time set
  std::vector<int16_t> sound = {};
};

}  // namespace

bool IsVideoFileName(const std::string& path) { return EndsWith(path, ".mkv") || EndsWith(path, ".mp4"); }

// The recorder's two sides. The caller's thread turns each picture into the
// encoder's input frame (the conversions, in a frame taken from the spares);
// the encoder thread owns the muxer and both encoders once it runs, and
// gives each frame back as a spare once it is encoded. The queue and the
// spares are all the two threads share. Converting on the caller's side
// lets the two run side by side: the machine thread has time to spare,
// headless as in the window, where the encoder has none.
struct VideoRecorder::Encoder {
  ~Encoder();
  int Open(const std::string& path, uint32_t frameRateMilliHz, bool& created);
  int OpenVideo(bool archive, uint32_t frameRateMilliHz);
  int OpenAudio(bool archive);
  void Run();
  // On the caller's thread.
  int ConvertPicture(const ViewerPicture& picture, AVFrame* frame);
  int ToYuvFrame(int width, int height, AVFrame* frame);
  AVFrame* TakeSpareFrame();
  // On the encoder thread.
  void EncodeFrame(AVFrame* frame);
  void EncodeSound(const std::vector<int16_t>& sound);
  void EncodeAudioFrames(int atLeast);
  int Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame);
  void Finish();
  void Fail(int code);

  void Push(Item item);
  Item Pop();

  AVFormatContext* format = nullptr;
  AVCodecContext *video = nullptr, *audio = nullptr;
  AVStream *videoStream = nullptr, *audioStream = nullptr;
  // The sharing file's colour conversion, done at the picture's own size
  // before it is scaled: a twentieth of the work of converting the frame.
  SwsContext* toYuv = nullptr;
  std::vector<uint8_t> bgr0, yuv[3];
  SwrContext* resampler = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* audioFrame = nullptr;
  AVPacket* packet = nullptr;
  int64_t framePeriod = 0;  // in kVideoTimeBase
  int64_t audioSamples = 0;
  bool abandoned = false;

  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<Item> queue;
  size_t queuedFrames = 0;
  std::vector<AVFrame*> spareFrames;
  std::atomic<bool> failed{false};
  std::string failure;  // under mutex
};

VideoRecorder::Encoder::~Encoder() {
  if (format && format->pb) avio_closep(&format->pb);
  avformat_free_context(format);
  avcodec_free_context(&video);
  avcodec_free_context(&audio);
  sws_freeContext(toYuv);
  swr_free(&resampler);
  if (fifo) av_audio_fifo_free(fifo);
  for (Item& item : queue) av_frame_free(&item.frame);
  for (AVFrame*& frame : spareFrames) av_frame_free(&frame);
  av_frame_free(&audioFrame);
  av_packet_free(&packet);
}

int VideoRecorder::Encoder::Open(const std::string& path, uint32_t frameRateMilliHz, bool& created) {
  created = false;
  int error = avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str());
  if (error < 0) return error;
  bool archive = IsArchive(path);
  if ((error = OpenVideo(archive, frameRateMilliHz)) < 0 || (error = OpenAudio(archive)) < 0) return error;
  packet = av_packet_alloc();
  if ((error = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return error;
  created = true;
  return avformat_write_header(format, nullptr);
}

int VideoRecorder::Encoder::OpenVideo(bool archive, uint32_t frameRateMilliHz) {
  const AVCodec* codec = archive ? avcodec_find_encoder(AV_CODEC_ID_FFV1) : avcodec_find_encoder_by_name("libx264");
  if (!codec || !(video = avcodec_alloc_context3(codec))) return AVERROR_ENCODER_NOT_FOUND;
  video->width = kVideoWidth;
  video->height = kVideoHeight;
  video->sample_aspect_ratio = {1, 1};
  video->time_base = kVideoTimeBase;
  video->framerate = {static_cast<int>(frameRateMilliHz), 1000};
  framePeriod = av_rescale_q(1, av_inv_q(video->framerate), kVideoTimeBase);
  video->thread_count = static_cast<int>(std::thread::hardware_concurrency());
  if (archive) {
    video->pix_fmt = AV_PIX_FMT_BGR0;
    video->colorspace = AVCOL_SPC_RGB;
    video->level = 3;  // the FFV1 version that has slices
    video->slices = kArchiveSlices;
    video->thread_type = FF_THREAD_SLICE;
  } else {
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->color_primaries = AVCOL_PRI_BT709;
    video->color_trc = AVCOL_TRC_BT709;
    video->colorspace = AVCOL_SPC_BT709;
    video->color_range = AVCOL_RANGE_MPEG;
    av_opt_set(video->priv_data, "preset", kSharingPreset, 0);
  }
  if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int error = avcodec_open2(video, codec, nullptr);
  if (error < 0) return error;
  videoStream = avformat_new_stream(format, nullptr);
  if (!videoStream) return AVERROR(ENOMEM);
  videoStream->time_base = kVideoTimeBase;
  videoStream->avg_frame_rate = video->framerate;
  if ((error = avcodec_parameters_from_context(videoStream->codecpar, video)) < 0) return error;

  return 0;
}

int VideoRecorder::Encoder::OpenAudio(bool archive) {
  const AVCodec* codec = avcodec_find_encoder(archive ? AV_CODEC_ID_FLAC : AV_CODEC_ID_AAC);
  if (!codec || !(audio = avcodec_alloc_context3(codec))) return AVERROR_ENCODER_NOT_FOUND;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&audio->ch_layout, &stereo);
  audio->sample_rate = archive ? static_cast<int>(kFmSampleRate) : kSharingSampleRate;
  audio->sample_fmt = archive ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
  audio->time_base = {1, audio->sample_rate};
  if (!archive) audio->bit_rate = kSharingAudioBitRate;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int error = avcodec_open2(audio, codec, nullptr);
  if (error < 0) return error;
  audioStream = avformat_new_stream(format, nullptr);
  if (!audioStream) return AVERROR(ENOMEM);
  audioStream->time_base = audio->time_base;
  if ((error = avcodec_parameters_from_context(audioStream->codecpar, audio)) < 0) return error;

  error = swr_alloc_set_opts2(&resampler, &stereo, audio->sample_fmt, audio->sample_rate, &stereo, AV_SAMPLE_FMT_S16,
                              static_cast<int>(kFmSampleRate), 0, nullptr);
  if (error < 0 || (error = swr_init(resampler)) < 0) return error;
  fifo = av_audio_fifo_alloc(audio->sample_fmt, 2, audio->frame_size);
  audioFrame = av_frame_alloc();
  audioFrame->format = audio->sample_fmt;
  audioFrame->sample_rate = audio->sample_rate;
  audioFrame->nb_samples = audio->frame_size;
  av_channel_layout_copy(&audioFrame->ch_layout, &stereo);
  return fifo ? av_frame_get_buffer(audioFrame, 0) : AVERROR(ENOMEM);
}

void VideoRecorder::Encoder::Run() {
  pthread_setname_np(pthread_self(), "video encoder");
  for (;;) {
    Item item = Pop();
    if (item.kind == Item::Kind::End) break;
    if (failed) {
      av_frame_free(&item.frame);
      continue;
    }
    if (item.kind == Item::Kind::Frame) EncodeFrame(item.frame);
    else EncodeSound(item.sound);
  }
  if (!failed && !abandoned) Finish();
}

int VideoRecorder::Encoder::ConvertPicture(const ViewerPicture& picture, AVFrame* frame) {
  int error = av_frame_make_writable(frame);
  if (error < 0) return error;
  int width = ToBgr0(picture, bgr0);
  int height = static_cast<int>(bgr0.size() / 4 / width);
  if (video->pix_fmt != AV_PIX_FMT_BGR0) return ToYuvFrame(width, height, frame);
  ScaleNearest({bgr0.data(), width, height, width * 4}, 4, frame->data[0], kVideoWidth, kVideoHeight, frame->linesize[0]);
  return 0;
}

// BT.709 4:4:4 at the picture's size, then each plane scaled into the 4:2:0
// frame: a chroma sample shows the picture's pixel under the centre of its
// two by two frame pixels.
int VideoRecorder::Encoder::ToYuvFrame(int width, int height, AVFrame* frame) {
  SwsContext* previous = toYuv;
  toYuv = sws_getCachedContext(toYuv, width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV444P, SWS_POINT,
                               nullptr, nullptr, nullptr);
  if (!toYuv) return AVERROR(EINVAL);
  if (toYuv != previous) {
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(toYuv, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
  const uint8_t* in[1] = {bgr0.data()};
  int inPitch[1] = {width * 4};
  uint8_t* out[3];
  int outPitch[3] = {width, width, width};
  for (int p = 0; p < 3; ++p) yuv[p].resize(static_cast<size_t>(width) * height), out[p] = yuv[p].data();
  sws_scale(toYuv, in, inPitch, 0, height, out, outPitch);
  for (int p = 0; p < 3; ++p) {
    int shift = p == 0 ? 0 : 1;
    ScaleNearest({yuv[p].data(), width, height, width}, 1, frame->data[p], kVideoWidth >> shift, kVideoHeight >> shift,
                 frame->linesize[p]);
  }
  return 0;
}

void VideoRecorder::Encoder::EncodeFrame(AVFrame* frame) {
  int error = Encode(video, videoStream, frame);
  if (error < 0) Fail(error);
  std::lock_guard<std::mutex> lock(mutex);
  spareFrames.push_back(frame);
}

AVFrame* VideoRecorder::Encoder::TakeSpareFrame() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!spareFrames.empty()) {
      AVFrame* frame = spareFrames.back();
      spareFrames.pop_back();
      return frame;
    }
  }
  AVFrame* frame = av_frame_alloc();
  frame->format = video->pix_fmt;
  frame->width = kVideoWidth, frame->height = kVideoHeight;
  if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
  return frame;
}

void VideoRecorder::Encoder::EncodeSound(const std::vector<int16_t>& sound) {
  const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(sound.data())};
  int frames = static_cast<int>(sound.size() / 2);
  int room = swr_get_out_samples(resampler, frames);
  if (room <= 0) return;
  uint8_t** out = nullptr;
  int error = av_samples_alloc_array_and_samples(&out, nullptr, 2, room, audio->sample_fmt, 0);
  if (error < 0) return Fail(error);
  int converted = swr_convert(resampler, out, room, sound.empty() ? nullptr : in, frames);
  if (converted > 0) av_audio_fifo_write(fifo, reinterpret_cast<void**>(out), converted);
  av_freep(&out[0]);
  av_freep(&out);
  if (converted < 0) return Fail(converted);
  EncodeAudioFrames(audio->frame_size);
}

// Encodes whole frames of sound while at least `atLeast` samples wait.
void VideoRecorder::Encoder::EncodeAudioFrames(int atLeast) {
  while (!failed && av_audio_fifo_size(fifo) >= atLeast && av_audio_fifo_size(fifo) > 0) {
    int error = av_frame_make_writable(audioFrame);
    if (error < 0) return Fail(error);
    audioFrame->nb_samples = av_audio_fifo_read(fifo, reinterpret_cast<void**>(audioFrame->data), audio->frame_size);
    audioFrame->pts = audioSamples;
    audioSamples += audioFrame->nb_samples;
    if ((error = Encode(audio, audioStream, audioFrame)) < 0) Fail(error);
  }
}

// Sends a frame (nullptr: the end) and writes every packet that comes out.
int VideoRecorder::Encoder::Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  int error = avcodec_send_frame(codec, frame);
  while (error >= 0) {
    error = avcodec_receive_packet(codec, packet);
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return 0;
    if (error < 0) break;
    if (codec == video) packet->duration = framePeriod;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    error = av_interleaved_write_frame(format, packet);
  }
  return error;
}

void VideoRecorder::Encoder::Finish() {
  EncodeSound({});  // what the resampler still holds
  EncodeAudioFrames(1);
  int error = 0;
  if (!failed && ((error = Encode(audio, audioStream, nullptr)) < 0 || (error = Encode(video, videoStream, nullptr)) < 0 ||
                  (error = av_write_trailer(format)) < 0 || (error = avio_closep(&format->pb)) < 0 ||
                  (!IsArchive(format->url) && (error = MoveIndexToFront(format->url)) < 0)))
    Fail(error);
}

void VideoRecorder::Encoder::Fail(int code) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!failed) failure = AvErrorText(code);
  failed = true;
}

void VideoRecorder::Encoder::Push(Item item) {
  std::unique_lock<std::mutex> lock(mutex);
  if (item.kind == Item::Kind::Frame) {
    changed.wait(lock, [&] { return queuedFrames < kQueuedFramesLimit; });
    ++queuedFrames;
  }
  queue.push_back(std::move(item));
  changed.notify_all();
}

Item VideoRecorder::Encoder::Pop() {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return !queue.empty(); });
  Item item = std::move(queue.front());
  queue.pop_front();
  if (item.kind == Item::Kind::Frame) --queuedFrames;
  changed.notify_all();
  return item;
}

VideoRecorder::VideoRecorder() = default;

VideoRecorder::~VideoRecorder() { Abandon(); }

CreateResult VideoRecorder::Create(const std::string& path, uint64_t startNs, uint32_t frameRateMilliHz,
                                   std::string& reason) {
  // Failures are reported by the front end in its own words.
  av_log_set_level(AV_LOG_QUIET);
  auto encoder = std::make_unique<Encoder>();
  bool created = false;
  int error = encoder->Open(path, frameRateMilliHz, created);
  if (error < 0) {
    reason = AvErrorText(error);
    return created ? CreateResult::NotWritten : CreateResult::NotCreated;
  }
  encoder_ = std::move(encoder);
  encoder_->thread = std::thread(&Encoder::Run, encoder_.get());
  path_ = path;
  startNs_ = latestNs_ = startNs;
  return CreateResult::Created;
}

void VideoRecorder::AddPicture(const ViewerPicture& picture, uint64_t timeNs) {
  latestNs_ = timeNs;
  AVFrame* frame = encoder_->TakeSpareFrame();
  int error = frame ? encoder_->ConvertPicture(picture, frame) : AVERROR(ENOMEM);
  if (error < 0) {
    av_frame_free(&frame);
    return encoder_->Fail(error);
  }
  frame->pts = VideoTime(timeNs - startNs_);
  encoder_->Push({Item::Kind::Frame, frame});
}

void VideoRecorder::AddSound(const int16_t* frames, size_t count) {
  encoder_->Push({Item::Kind::Sound, nullptr, std::vector<int16_t>(frames, frames + count * 2)});
}

bool VideoRecorder::Failed(std::string& reason) const {
  if (!encoder_ || !encoder_->failed) return false;
  std::lock_guard<std::mutex> lock(encoder_->mutex);
  reason = encoder_->failure;
  return true;
}

bool VideoRecorder::Close(std::string& reason) {
  encoder_->Push({Item::Kind::End});
  encoder_->thread.join();
  bool written = !Failed(reason);
  encoder_.reset();
  return written;
}

void VideoRecorder::Abandon() {
  if (!encoder_) return;
  encoder_->abandoned = true;
  encoder_->Push({Item::Kind::End});
  encoder_->thread.join();
  encoder_.reset();
}

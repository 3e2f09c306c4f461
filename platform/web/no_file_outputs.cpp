// The page's build has no recordings and no PNG files: it leaves out
// libsndfile, FFmpeg and libpng. The page itself drops the options that
// write them, saying so on the page; asked for anyway (through the module's
// own arguments), they fail as an output that cannot be created.
#include <cerrno>

#include "platform/host/png_file.h"
#include "platform/host/video_recorder.h"
#include "platform/host/wav_recorder.h"

namespace {

constexpr char kNotInThePage[] = "not written by the web page";

}  // namespace

CreateResult WavRecorder::Create(const std::string&, std::string& reason) {
  reason = kNotInThePage;
  return CreateResult::NotCreated;
}
bool WavRecorder::Write(const int16_t*, size_t, std::string&) { return false; }
bool WavRecorder::Close(std::string&) { return false; }
void WavRecorder::Abandon() {}

struct VideoRecorder::Encoder {};
VideoRecorder::VideoRecorder() = default;
VideoRecorder::~VideoRecorder() = default;
bool IsVideoFileName(const std::string& path) {
  auto endsWith = [&](const char* suffix) { return path.size() > 4 && path.compare(path.size() - 4, 4, suffix) == 0; };
  return endsWith(".mkv") || endsWith(".mp4");
}
CreateResult VideoRecorder::Create(const std::string&, uint64_t, uint32_t, std::string& reason) {
  reason = kNotInThePage;
  return CreateResult::NotCreated;
}
void VideoRecorder::AddPicture(const ViewerPicture&, uint64_t) {}
void VideoRecorder::AddSound(const int16_t*, size_t) {}
bool VideoRecorder::Failed(std::string&) const { return false; }
bool VideoRecorder::Close(std::string&) { return false; }
void VideoRecorder::Abandon() {}

bool WriteIndexedPng(const std::string&, const IndexedFrame&) {
  errno = ENOTSUP;
  return false;
}
bool WriteRgbPng(const std::string&, const RgbImage&) {
  errno = ENOTSUP;
  return false;
}

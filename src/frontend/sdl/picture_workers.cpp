#include "frontend/sdl/picture_workers.hpp"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frontend/sdl/picture_cache.hpp"

namespace bake {

namespace {

// A sanitizer brings an allocator of its own, and glibc's is then never set up by the program's
// allocations. A first call into glibc's allocator from a worker sets it up there and attaches
// that thread to glibc's main arena without counting it; when two workers make that first call
// at once, both are attached on one count, and the second to exit aborts the program ("malloc
// assertion failure in __malloc_arena_thread_freeres"). glibc's allocator is left alone there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BAKE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define BAKE_SANITIZER_ALLOCATOR 1
#endif
#endif

// The pixel buffers freed since the last call (on a worker and on the render thread, after
// upload) go back to the system, or each worker's heap would keep its largest picture's worth.
void giveFreedMemoryBack() {
#ifndef BAKE_SANITIZER_ALLOCATOR
  malloc_trim(0);
#endif
}

// The part of the picture a request hands over: the whole unless it names a part inside it.
SDL_Rect partOf(const PictureWorkers::Request& r) {
  const SDL_Rect& p = r.part;
  if (p.w <= 0 || p.h <= 0 || p.x < 0 || p.y < 0 || p.x + p.w > r.width || p.y + p.h > r.height)
    return {0, 0, r.width, r.height};
  return p;
}

// A part that holds both (an empty part is the whole picture).
SDL_Rect enclosing(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {};
  SDL_Rect both{};
  SDL_UnionRect(&a, &b, &both);
  return both;
}

// The part of a rasterised picture in a surface of its own; the whole picture is freed here, so
// that only the part waits to be uploaded. The whole (and `part` made the whole) when the part is
// all of it or cannot be made.
SurfacePtr cutOut(SurfacePtr whole, SDL_Rect& part) {
  if (part.x == 0 && part.y == 0 && part.w == whole->w && part.h == whole->h) return whole;
  SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, whole->format->format));
  if (!cut || whole->format->BytesPerPixel != 4 || part.x + part.w > whole->w ||
      part.y + part.h > whole->h) {
    part = {0, 0, whole->w, whole->h};
    return whole;
  }
  for (int y = 0; y < part.h; ++y)
    std::memcpy(static_cast<Uint8*>(cut->pixels) + static_cast<std::ptrdiff_t>(y) * cut->pitch,
                static_cast<const Uint8*>(whole->pixels) +
                    static_cast<std::ptrdiff_t>(part.y + y) * whole->pitch +
                    static_cast<std::ptrdiff_t>(part.x) * 4,
                static_cast<std::size_t>(part.w) * 4);
  return cut;
}

}  // namespace

// Pixel buffers are large and come and go on several threads: a fixed threshold keeps them in
// memory maps of their own, given back when freed, where glibc's sliding one would soon move them
// into the threads' heaps, which keep freed memory.
void keepLargeBuffersInOwnMaps() {
#ifndef BAKE_SANITIZER_ALLOCATOR
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

bool runThisThreadWhenIdle() {
  const sched_param none{};
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0) return true;
  return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19) == 0;
}

bool readWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  out = text.str();
  return true;
}

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

PictureWorkers::PictureWorkers(int threads, const std::filesystem::path& cacheFolder) {
  if (!cacheFolder.empty()) disk_ = std::make_unique<DiskPictures>(cacheFolder);
  for (int i = 0; i < std::max(1, threads); ++i) {
    threads_.emplace_back([this] { run(false); });
    threads_.emplace_back([this] { run(true); });
  }
}

PictureWorkers::~PictureWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  urgentWork_.notify_all();
  laterWork_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool PictureWorkers::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return urgent_.empty() && later_.empty() && running_ == 0;
}

int PictureWorkers::diskReads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return diskReads_;
}

void PictureWorkers::want(Request request, bool keep, bool urgent) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    auto it = jobs_.find(request.key);
    if (it != jobs_.end()) {
      Job& job = *it->second;
      // A job not begun makes the part asked for: what is not kept needs no part, what is kept
      // now makes one that holds both.
      if (keep && !job.running && !job.done)
        job.request.part = job.keep ? enclosing(job.request.part, request.part) : request.part;
      job.keep = job.keep || keep;
      if (!urgent || job.urgent || job.running || job.done) return;
      std::erase(later_, it->second);
      job.urgent = true;
      urgent_.push_back(it->second);
    } else {
      auto job = std::make_shared<Job>();
      job->request = std::move(request);
      job->keep = keep;
      job->urgent = urgent;
      jobs_[job->request.key] = job;
      (urgent ? urgent_ : later_).push_back(std::move(job));
    }
  }
  (urgent ? urgentWork_ : laterWork_).notify_one();
}

void PictureWorkers::prepare(Request request, bool readAtOnce) {
  const bool quick = readAtOnce && onDisk(request);
  want(std::move(request), true, quick);
}

void PictureWorkers::post(std::function<void()> task, bool first) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    auto job = std::make_shared<Job>();
    job->task = std::move(task);
    if (first) {
      job->urgent = true;
      urgent_.push_front(std::move(job));
    } else {
      later_.push_back(std::move(job));
    }
  }
  (first ? urgentWork_ : laterWork_).notify_one();
}

std::optional<PictureWorkers::Result> PictureWorkers::take(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = jobs_.find(key);
  if (it == jobs_.end() || !it->second->done) return std::nullopt;
  Result r = std::move(it->second->result);
  jobs_.erase(it);
  return r;
}

bool PictureWorkers::waitFor(const std::string& key, double untilMs, double pixelsPerMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return false;
    const std::shared_ptr<Job> job = it->second;
    if (job->done) return true;
    const double left = untilMs - nowMs();
    const Request& r = job->request;
    const double pixels = static_cast<double>(r.width) * r.height;
    if (job->rasterisingSinceMs > 0.0 && job->rasterisingSinceMs + pixels / pixelsPerMs > untilMs)
      return false;
    if (!job->running) {
      const bool quick = pixels <= left * pixelsPerMs;
      if (quick || onDisk(r)) {
        std::erase(urgent_, job);
        std::erase(later_, job);
        job->running = true;
        const bool keep = job->keep;
        lock.unlock();
        execute(*job, keep);
        lock.lock();
        finish(job);
        continue;
      }
    }
    if (left <= 0.0) return false;
    done_.wait_for(lock, std::chrono::duration<double, std::milli>(left));
  }
}

void PictureWorkers::sceneChanged() {
  std::lock_guard<std::mutex> lock(mutex_);
  laterWork_.notify_all();  // for the jobs that move into the idle lane
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& job = *it->second;
    job.keep = false;
    if (job.done) {
      it = jobs_.erase(it);
      continue;
    }
    if (job.urgent && !job.running) {
      job.urgent = false;
      std::erase(urgent_, it->second);
      later_.push_front(it->second);
    }
    ++it;
  }
}

bool PictureWorkers::onDisk(const Request& r) const {
  // The file is read only to learn the hash; the SVG text is small.
  if (!disk_) return false;
  std::string svg = r.svg;
  if (svg.empty() && !readWholeFile(r.path, svg)) return false;
  return disk_->looksComplete(contentHash(svg), r.width, r.height);
}

void PictureWorkers::run(bool idleLane) {
  if (idleLane) runThisThreadWhenIdle();
  std::deque<std::shared_ptr<Job>>& queue = idleLane ? later_ : urgent_;
  std::condition_variable& work = idleLane ? laterWork_ : urgentWork_;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work.wait(lock, [&] { return stop_ || !queue.empty(); });
    if (stop_) return;
    std::shared_ptr<Job> job = std::move(queue.front());
    queue.pop_front();
    job->running = true;
    ++running_;
    const bool keep = job->keep;
    lock.unlock();
    execute(*job, keep);
    lock.lock();
    --running_;
    finish(job);
    if (urgent_.empty() && later_.empty()) {
      lock.unlock();
      giveFreedMemoryBack();
      lock.lock();
    }
  }
}

void PictureWorkers::execute(Job& job, bool keep) {
  if (job.task) {
    job.task();
    return;
  }
  const Request& r = job.request;
  std::string svg = r.svg;
  if (svg.empty() && !readWholeFile(r.path, svg)) {
    job.result.error = "the file cannot be read";
    return;
  }
  const std::uint64_t hash = contentHash(svg);
  const SDL_Rect part = partOf(r);
  if (disk_) {
    if (!keep && disk_->has(hash, r.width, r.height)) return;
    if (keep) {
      SDL_Rect made{};
      if (SurfacePtr s = disk_->load(hash, r.width, r.height, &part, &made)) {
        job.result.part = {part.x, part.y, s->w, s->h};  // cut to the picture as made
        job.result.width = made.w;
        job.result.height = made.h;
        job.result.surface = std::move(s);
        std::lock_guard<std::mutex> lock(mutex_);
        ++diskReads_;
        return;
      }
    }
  }
  {
    // Whoever waits for the job can tell now whether it will be done in time.
    std::lock_guard<std::mutex> lock(mutex_);
    job.rasterisingSinceMs = nowMs();
  }
  done_.notify_all();
  SurfacePtr s = rasteriseSvg(svg, r.width, r.height, job.result.error);
  if (!s) return;
  if (disk_) disk_->save(hash, r.width, r.height, *s);
  if (!keep) return;
  job.result.width = s->w;
  job.result.height = s->h;
  const SDL_Rect whole{0, 0, s->w, s->h};
  SDL_Rect kept = whole;
  SDL_IntersectRect(&part, &whole, &kept);
  job.result.surface = cutOut(std::move(s), kept);
  job.result.part = kept;
}

void PictureWorkers::finish(const std::shared_ptr<Job>& job) {
  job->running = false;
  job->rasterisingSinceMs = 0.0;
  if (job->task) return;
  auto it = jobs_.find(job->request.key);
  const bool mapped = it != jobs_.end() && it->second == job;
  const bool made = job->result.surface || !job->result.error.empty();
  if (job->keep && !made) {
    // It was made for the disk only and is wanted in memory now: once more, from the disk.
    job->urgent = true;
    urgent_.push_front(job);
    urgentWork_.notify_one();
  } else if (job->keep) {
    job->done = true;
  } else if (mapped) {
    jobs_.erase(it);
  }
  done_.notify_all();
}

}  // namespace bake

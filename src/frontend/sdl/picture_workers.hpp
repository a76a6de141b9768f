// The picture cache's worker threads (the window): they make full sizes of pictures off the
// render thread, from the disk cache or by rasterising, and run the cache's other background
// tasks (warming the disk cache for the scenes ahead, tidying it).
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/sdl_handles.hpp"

namespace bake {

// Large pixel buffers in memory maps of their own (see the .cpp); called on the render thread
// before the workers start.
void keepLargeBuffersInOwnMaps();

// The whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

// The performance counter's clock, in milliseconds.
double nowMs();

// Makes the calling thread run only when a processor has nothing else to do (SCHED_IDLE), or
// where that is refused at the lowest priority (nice 19). False when neither could be set.
bool runThisThreadWhenIdle();

// The worker threads. A job makes one picture at one size, or the part of it the window keeps:
// read back from the disk cache, or rasterised (and then saved there whole). A job "kept" hands its
// picture to the render thread; one that is not only fills the disk cache. The render thread may
// take a queued job and run it itself rather than wait for a worker.
//
// Jobs go in one of two lanes, each with threads of its own. Urgent jobs, those the running
// scene needs, run on `threads` workers at the game's own priority. Everything else (the warm-up
// of other scenes, pictures of hidden objects, tidying the disk) runs on as many workers that
// run only when a processor is otherwise idle, so that this work never slows a frame. A thread
// may lower its own priority but, without privileges, never raise it again: hence two lanes
// rather than one pool whose threads change priority per job.
class PictureWorkers {
 public:
  struct Request {
    std::string key;
    std::string path;  // the SVG file, read by the job when `svg` is empty
    std::string svg;
    int width = 0, height = 0;
    // The part of the picture the render thread will keep, when it is known (empty: the whole).
    // Only that part is handed over: read back from the disk straight into a surface of its
    // size, or cut from the rasterised picture, which still goes to the disk whole.
    SDL_Rect part{};
  };
  struct Result {
    SurfacePtr surface;
    SDL_Rect part{};  // where the surface's pixels are in the whole picture
    // The whole picture's size as made: the SVG reader keeps a picture's proportions, so it may
    // be a pixel or so narrower or shorter than asked for.
    int width = 0, height = 0;
    std::string error;
  };

  PictureWorkers(int threads, const std::filesystem::path& cacheFolder);
  ~PictureWorkers();
  PictureWorkers(const PictureWorkers&) = delete;
  PictureWorkers& operator=(const PictureWorkers&) = delete;

  DiskPictures* disk() const { return disk_.get(); }
  bool idle() const;
  int diskReads() const;

  // Queues a job for the picture unless there is one; an existing job is made urgent or kept
  // when asked, never the other way, and one not begun yet makes a part that holds both parts.
  void want(Request request, bool keep, bool urgent);

  // A kept job for a picture the render thread will ask for soon: urgent when the disk cache has
  // it (reading it back is quick) and `readAtOnce`, else in the idle lane, made urgent when asked
  // for. Reads the SVG to know; call it from a task.
  void prepare(Request request, bool readAtOnce);

  // Runs `task` on a worker: first of all, at the game's priority, or in the idle lane after
  // everything else.
  void post(std::function<void()> task, bool first);

  // The finished picture of a kept job, taken out; nullopt while it is not done.
  std::optional<Result> take(const std::string& key);

  // Waits until the job for `key` is done or the clock reaches `untilMs`. A job still queued is
  // run here at once when it is on disk, or when rasterising it at `pixelsPerMs` fits what is
  // left of the wait. A job a worker is rasterising that will not be done by then at that rate is
  // not waited for at all.
  bool waitFor(const std::string& key, double untilMs, double pixelsPerMs);

  // A new scene: what the last one asked for and has not used yet only fills the disk cache.
  void sceneChanged();

 private:
  struct Job {
    Request request;
    std::function<void()> task;
    bool keep = false, urgent = false, running = false, done = false;
    double rasterisingSinceMs = 0.0;  // when a worker began rasterising it; 0: not rasterising
    Result result;
  };

  bool onDisk(const Request& r) const;

  // A worker of one lane: the idle lane takes the jobs that are not urgent.
  void run(bool idleLane);

  // Runs with the lock released; `keep` is the job's wish when it started.
  void execute(Job& job, bool keep);

  // With the lock held.
  void finish(const std::shared_ptr<Job>& job);

  std::unique_ptr<DiskPictures> disk_;
  mutable std::mutex mutex_;
  std::condition_variable urgentWork_, laterWork_, done_;
  std::deque<std::shared_ptr<Job>> urgent_, later_;
  std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;  // picture jobs by key
  std::vector<std::thread> threads_;
  int diskReads_ = 0;
  int running_ = 0;  // jobs on the workers now
  bool stop_ = false;
};

}  // namespace bake

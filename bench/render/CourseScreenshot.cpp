// Writes the stand-in course as the game's camera frames it:
//   render_course_screenshot /tmp/stand-in-course.png
#include "CourseScene.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/FrameCapture.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_course_screenshot OUT.png\n");
    return 2;
  }
  vx::World world;
  world.AddSubsystem<vx::QualitySettings>().SetLevel(5);
  vx::bench::CourseScene course(world, 2000, 60);
  return vx::CaptureFrame(world, 1280, 720, argv[1]) ? 0 : 1;
}

// Times InflatePack and the signature check of OpenPack on one pack (best of several rounds).
// Usage: caravel_bench PACK KEY_BLOB ROUNDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "InflatePack.h"
#include "KeyCache.h"
#include "OpenPack.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool CopyKey(const char* blobPath) {
  return CopyFileA(blobPath, (caravel::KeyDirectory(false) + "vexel").c_str(), FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: caravel_bench PACK KEY_BLOB ROUNDS\n");
    return 2;
  }
  const char* pack = argv[1];
  const int rounds = std::atoi(argv[3]);
  if (!CopyKey(argv[2])) {
    std::fprintf(stderr, "cannot place the key\n");
    return 2;
  }
  static caravel::PackRun run;
  run.id = &run;

  double bestCheck = 1e30;
  DWORD bodyOffset = 0;
  for (int i = 0; i < rounds; ++i) {
    const double start = Now();
    const bool ok = caravel::OpenPack(run, pack, bodyOffset);
    const double took = Now() - start;
    if (!ok) {
      std::fprintf(stderr, "signature check failed\n");
      return 1;
    }
    if (took < bestCheck) bestCheck = took;
  }

  char folder[MAX_PATH], temp[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "SD", 0, temp);
  double bestInflate = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const double start = Now();
    const bool ok = caravel::InflatePack(pack, bodyOffset, temp);
    const double took = Now() - start;
    if (!ok) {
      std::fprintf(stderr, "inflation failed\n");
      return 1;
    }
    if (took < bestInflate) bestInflate = took;
  }
  DeleteFileA(temp);
  std::printf("body_offset %lu\ncheck_ms %.1f\ninflate_ms %.1f\n", bodyOffset, bestCheck, bestInflate);
  return 0;
}

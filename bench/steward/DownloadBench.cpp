// Download throughput of the updater's HTTP client: a whole file through GetToFile, then the same file
// resumed from its first 10000 bytes through GetRangeToFile. Prints one line per run in seconds.
// usage: steward_download_bench.exe PORT URL LOCAL_PATH EXPECTED_SIZE
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RangedHttpClient.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(f.QuadPart);
}

void Truncate(const std::string& path, LONG size) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  SetFilePointer(h, size, nullptr, FILE_BEGIN);
  SetEndOfFile(h);
  CloseHandle(h);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: steward_download_bench PORT URL LOCAL_PATH EXPECTED_SIZE\n");
    return 2;
  }
  steward::RangedHttpClient client;
  client.SetPort(static_cast<std::uint16_t>(std::atoi(argv[1])));
  const std::string url = argv[2], local = argv[3];
  const std::int32_t expected = std::atoi(argv[4]);
  LARGE_INTEGER t0, t1, t2;
  QueryPerformanceCounter(&t0);
  const int whole = client.GetToFile(url, local);
  QueryPerformanceCounter(&t1);
  Truncate(local, 10000);
  LARGE_INTEGER t1b;
  QueryPerformanceCounter(&t1b);
  const int resumed = client.GetRangeToFile(url, local, expected);
  QueryPerformanceCounter(&t2);
  std::printf("GetToFile %d %.3f\nGetRangeToFile %d %.3f\n", whole, Seconds(t0, t1), resumed, Seconds(t1b, t2));
  return whole == 0 && resumed == 0 ? 0 : 1;
}

#pragma once
// How the stand-in client behaves: which windows it shows and publishes, how it answers the handshakes
// and the shared-memory commands, where it journals. Tests pick these to play a well-behaved client or
// one that answers wrongly.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace standin {

enum class QueryAnswer { Self, Zero, Dead, Other };
enum class CommandMode { Echo, Reply, Clear, Ignore, Fill, FillBlock, Measure, Hang };

struct Options {
  bool basic = false;
  bool advanced = true;
  bool communicator = false;
  bool publishBasic = false;
  bool publishAdvanced = true;
  bool publishCommunicator = false;
  std::uint32_t publishDelayMs = 0;
  std::set<std::uint32_t> basicCodes{0x9193};
  std::set<std::uint32_t> advancedCodes{0x9793};
  QueryAnswer queryAnswer = QueryAnswer::Self;
  std::uint32_t queryDelayMs = 0;
  std::uint32_t confirmAnswer = 0x777;
  std::uint32_t communicatorConfirmAnswer = 0x9721;
  CommandMode commandMode = CommandMode::Echo;
  std::string replyText;
  std::uint32_t hangMs = 0;
  std::uint32_t availabilityHangMs = 0;  // the communicator's wait before answering an availability
  std::string journalPath;
  std::string readyPath;
  std::uint32_t lifetimeMs = 600000;  // a stand-in left behind by a failed test goes away by itself
};

// Parses the arguments; on error returns false and describes it in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// Splits an option string (from the environment) into arguments; double quotes group.
std::vector<std::string> SplitArguments(const std::string& text);

inline constexpr char kUsage[] =
    "standin [options]   (options may also come from the LUMENHALL_STANDIN environment variable)\n"
    "  --windows LIST          basic,advanced,communicator (default advanced)\n"
    "  --publish LIST|none     window handles written to the registry (default: the windows shown)\n"
    "  --publish-delay MS      publish only after MS milliseconds\n"
    "  --basic-codes LIST      hex handshake codes the Basic window answers (default 9193)\n"
    "  --advanced-codes LIST   hex handshake codes the Advanced window answers (default 9793)\n"
    "  --query-answer MODE     self|zero|dead|other: the window the query names (default self)\n"
    "  --query-delay MS        wait before answering a query\n"
    "  --confirm-answer HEX    client confirm answer (default 777)\n"
    "  --communicator-confirm-answer HEX   (default 9721)\n"
    "  --command MODE          echo|clear|ignore|fill|fill-block|measure|reply:TEXT|hang:MS for shared-memory\n"
    "                          commands (fill: the 4099-byte view, fill-block: the whole block, no terminator;\n"
    "                          measure: replies with the bytes of the whole block, in whole pages)\n"
    "  --availability-hang MS  the communicator waits MS before answering an availability message\n"
    "  --journal FILE          append one line per message received\n"
    "  --ready FILE            write the window handles and process id once up\n"
    "  --lifetime MS           quit by itself after MS (default 600000)\n";

}  // namespace standin

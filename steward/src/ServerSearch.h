#pragma once
// Finding the update server of a run: the first entry of the search list that delivers the description.
#include <optional>
#include <string>
#include <vector>

#include "LogLine.h"
#include "RangedHttpClient.h"

namespace steward {

// The largest description and signature the updater can use; a longer answer fails the request.
inline constexpr std::int64_t kMaxDescriptionBytes = 63999;
inline constexpr std::int64_t kMaxSignatureBytes = 6144;

// Every line of `installFolder` + "SERVERS.DAT" (none when it cannot be read), then the default entry.
std::vector<std::string> BuildServerSearchList(const std::string& installFolder);

// Tries each entry in order, fetching "http://" + entry + "/01UPDATE.HTM" into `descriptionPath`;
// returns the server base ("http://" + entry) of the first that answers completely.
std::optional<std::string> SearchServer(RangedHttpClient& client, const std::vector<std::string>& entries,
                                        const std::string& descriptionPath, const LogSink& log);

}  // namespace steward

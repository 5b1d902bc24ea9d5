#include "TrustStore.h"

#include "AuthorToken.h"
#include "Settings.h"

namespace caravel {
namespace {

AuthorToken CurrentToken(const std::string& author) {
  return MakeAuthorToken(author, ReadSettingText(kSettingsKey, "HostID"));
}

}  // namespace

bool IsTrustedAuthor(const std::string& author) {
  AuthorToken stored{};
  return ReadSettingBinary(kTrustedAuthorsKey, author.c_str(), stored) && stored == CurrentToken(author);
}

void MakeTrustedAuthor(const std::string& author) {
  WriteSettingBinary(kTrustedAuthorsKey, author.c_str(), CurrentToken(author));
}

}  // namespace caravel

#include "text/robots.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "storage/bytes.h"
#include "text/quietly.h"

namespace {

using std::string_view;

constexpr string_view kAgentField = "User-Agent:";
constexpr string_view kDisallowField = "Disallow:";
constexpr string_view kByteOrderMark = "\xEF\xBB\xBF";  // which some editors put before UTF-8
constexpr char kLineEnds[] = "\n\r";
constexpr char kBeforeValue[] = " \t:";
constexpr char kWhiteSpace[] = " \t\n\r";

// A "#" this near the start of a line makes all of it a comment.
constexpr size_t kCommentColumns = 3;
// A scrap of text shorter than this, at the very end, closes the record.
constexpr ptrdiff_t kShortestTail = 4;

// What the compact form takes beside the name, and beside each path; a little more than it needs.
constexpr size_t kNameOverhead = 14;
constexpr size_t kPathOverhead = 12;

// A test of a path stops at an empty one, so that path and those collected before it never count.
bool Reaches(const URLListT* node) { return node && !node->path.empty(); }

const char* SkipToValue(const char* text) { return text + std::strspn(text, kBeforeValue); }

bool HasField(const char* line, string_view field) {
  return RobotsT::strnicmp(line, field.data(), field.size()) == 0;
}

bool IsBlankOrComment(string_view line) {
  const size_t first = line.find_first_not_of(kWhiteSpace);
  return first == string_view::npos || line[first] == '#' || line.find('#') < kCommentColumns;
}

char* WriteField(char* out, string_view field, string_view value) {
  out = std::copy(field.begin(), field.end(), out);
  *out++ = ' ';
  return std::copy(value.begin(), value.end(), out);
}

}  // namespace

RobotsT::~RobotsT() { ClearPathList(); }

void RobotsT::SetRobotName(const char* name, unsigned long compareLength) {
  if (std::strlen(name) > kMaxNameLength) return;
  std::strcpy(robotName_, name);
  compareLength_ = compareLength;
}

void RobotsT::ParseRobotsTxt(char* text) {
  const char* const end = text + std::strlen(text);
  if (string_view(text).starts_with(kByteOrderMark)) text += kByteOrderMark.size();
  AudienceT audience = kNoAgentLine;
  for (char *line = text, *next; line != end; line = next) {
    next = line + std::strcspn(line, kLineEnds);
    next += std::strspn(next, kLineEnds);
    if (IsBlankOrComment({line, next})) continue;

    if (HasField(line, kAgentField)) {
      audience = std::max(audience, Audience(line + kAgentField.size()));
      continue;
    }
    StartRecord(std::exchange(audience, kNoAgentLine));
    if (end - line < kShortestTail) collecting_ = false;
    if (collecting_ && HasField(line, kDisallowField)) AddPath(line + kDisallowField.size(), next);
  }
  StartRecord(audience);
}

RobotsT::AudienceT RobotsT::Audience(const char* value) const {
  // No name would agree with every value; a nameless robot had better obey the general rules.
  if (robotName_[0] != '\0' && CompareRobotName(value)) return kThisRobot;
  return IsWildcardRobotName(value) ? kEveryRobot : kOtherRobot;
}

void RobotsT::StartRecord(AudienceT audience) {
  switch (audience) {
    case kNoAgentLine:
      break;
    case kOtherRobot:
      ownAgentSeen_ = collecting_ = false;
      break;
    case kEveryRobot:
      if (!ownAgentSeen_) collecting_ = true;
      break;
    case kThisRobot:
      if (!ownAgentSeen_) ClearPathList();  // rules made for this robot replace those before them
      ownAgentSeen_ = collecting_ = true;
      break;
  }
}

BooleanT RobotsT::CompareRobotName(const char* value) const {
  return strnicmp(robotName_, SkipToValue(value), compareLength_) == 0;
}

BooleanT RobotsT::IsWildcardRobotName(const char* value) { return *SkipToValue(value) == '*'; }

void RobotsT::AddPath(char* value, const char* end) {
  char* const limit = value + strnlen(value, end - value);
  char* const start = std::find_if(value, limit, [](char c) { return !IsOneOf(c, kBeforeValue); });
  char* stop = std::find(start, limit, '#');
  if (stop != limit) *stop = '\0';
  while (stop != start && IsOneOf(stop[-1], kWhiteSpace)) *--stop = '\0';

  Quietly([&] {
    auto node = std::make_unique<URLListT>();
    node->path.assign(start, stop);
    node->next = std::move(pathList_);
    pathList_ = std::move(node);
  });
}

// One node at a time: left to their destructors, a long list would overrun the stack.
void RobotsT::ClearPathList() {
  while (pathList_) pathList_ = std::move(pathList_->next);
}

BooleanT RobotsT::PermissionGranted(const char* path) const {
  const string_view wanted = path;
  for (const URLListT* node = pathList_.get(); Reaches(node); node = node->next.get()) {
    if (wanted.starts_with(node->path)) return 0;
  }
  return 1;
}

BooleanT RobotsT::PermissionGrantedFullURL(const char* url) const {
  constexpr char kBeforeHost[] = "//";
  const char* mark = std::strstr(url, kBeforeHost);
  const char* path = std::strchr(mark ? mark + std::strlen(kBeforeHost) : url, '/');
  return PermissionGranted(path ? path : "/");
}

void RobotsT::OutputCompactRobotsTxt(char* buffer) const {
  // A name that would not stand on one line, or would not name the robot in its own record (none
  // for one), gives way to "*", which the robot obeys all the same.
  char ownLine[sizeof robotName_ + 1];
  std::snprintf(ownLine, sizeof ownLine, "%s%c", robotName_, kLineEnds[0]);
  const bool namesItself = !std::strpbrk(robotName_, kLineEnds) && Audience(ownLine) == kThisRobot;
  buffer = WriteField(buffer, kAgentField, namesItself ? robotName_ : "*");
  // Read again, the paths come in the other order; without an empty one, that changes nothing.
  for (const URLListT* node = pathList_.get(); Reaches(node); node = node->next.get()) {
    *buffer++ = '\n';
    buffer = WriteField(buffer, kDisallowField, node->path);
  }
  *buffer = '\0';
}

unsigned long RobotsT::RobotsTxtLength() const {
  unsigned long length = kNameOverhead + std::strlen(robotName_);
  for (const URLListT* node = pathList_.get(); Reaches(node); node = node->next.get()) {
    length += kPathOverhead + node->path.size();
  }
  return length;
}

int RobotsT::strnicmp(const char* a, const char* b, unsigned long n) {
  for (unsigned long i = 0; i < n; ++i) {
    const int difference = std::tolower(static_cast<unsigned char>(a[i])) -
                           std::tolower(static_cast<unsigned char>(b[i]));
    if (difference != 0 || a[i] == '\0') return difference;
  }
  return 0;
}

#pragma once

#include <memory>
#include <string>

#include "zarn.h"

// A forbidden path, and those collected before it.
struct URLListT {
  std::string path;
  std::unique_ptr<URLListT> next;
};

// What one site's robots.txt forbids one robot. The C interface gives the contracts.
class ZARN_API RobotsT {
 public:
  RobotsT() = default;
  ~RobotsT();

  void SetRobotName(const char* name, unsigned long compareLength);
  void ParseRobotsTxt(char* text);

  BooleanT PermissionGranted(const char* path) const;
  BooleanT PermissionGrantedFullURL(const char* url) const;

  void OutputCompactRobotsTxt(char* buffer) const;
  unsigned long RobotsTxtLength() const;

  // Each takes what follows "User-Agent:".
  BooleanT CompareRobotName(const char* value) const;
  static BooleanT IsWildcardRobotName(const char* value);

  // Takes what follows "Disallow:", up to the start of the next line. A "#" and the white space
  // after the path are overwritten with terminators. The path is dropped if memory runs out.
  void AddPath(char* value, const char* end);
  void ClearPathList();

  // As strncmp, but blind to case.
  static int strnicmp(const char* a, const char* b, unsigned long n);

 private:
  // Whom a record addresses. Of the "User-Agent:" lines that head it, the closest match decides.
  enum AudienceT { kNoAgentLine, kOtherRobot, kEveryRobot, kThisRobot };

  static constexpr size_t kMaxNameLength = 127;

  AudienceT Audience(const char* value) const;
  void StartRecord(AudienceT audience);

  char robotName_[kMaxNameLength + 1] = "";
  unsigned long compareLength_ = 0;
  std::unique_ptr<URLListT> pathList_;  // the newest first
  bool ownAgentSeen_ = false;           // and no record for other robots since
  bool collecting_ = false;
};

/* A small host of Zarn: indexes the files below a folder, and searches them.
 *
 * Each file is one record, whose stored data is the file's name, a NUL and its text. */
#define _XOPEN_SOURCE 700

#include <ftw.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>
#include <zarn.h>

enum {
  kLongestWord = 99,  /* that a query can name; a longer one is indexed by its beginning */
  kNearDistance = 10, /* what NEAR stands for */
  kLeadLength = 40,   /* bytes of a line that are shown before its match, at most */
  kShownLength = 100,
  kMessageSize = 256,
  kBarWidth = 50,
  kTickMicroseconds = 50000,
  kOpenFolders = 16
};

static long status;
static IndexerT* session;

/* ---- Output and failure ------------------------------------------------------------------- */

/* Names and texts come from outside, and their control characters must not reach a terminal. */
static void PrintSafely(FILE* out, const char* text, size_t length) {
  while (length > 0) {
    mbstate_t state = {0};
    wchar_t c = 0;
    size_t size = mbrtowc(&c, text, length, &state);
    if (size == 0 || size > length) size = 1;
    if (iswprint(c)) {
      fwrite(text, 1, size, out);
    } else {
      putc(iswspace(c) ? ' ' : '?', out);
    }
    text += size;
    length -= size;
  }
}

static void Complain(const char* subject, const char* message) {
  fputs(session && isatty(STDERR_FILENO) ? "\r\033[Kfilesearch: " : "filesearch: ", stderr);
  PrintSafely(stderr, subject, strlen(subject));
  fprintf(stderr, ": %s\n", message);
}

static void Die(const char* subject, const char* message) {
  signal(SIGALRM, SIG_IGN);
  Complain(subject, message);
  ftAbortIndexingSession(session, &status); /* removes its temporary files */
  exit(EXIT_FAILURE);
}

static void Check(const char* subject) {
  if (status >= 0) return;
  char message[kMessageSize];
  /* With the number, since a few codes have no text of their own. */
  snprintf(message, sizeof message, "%s (status %ld)", ftGetStatusMessage(&status, NULL, 0),
           status);
  Die(subject, message);
}

static void* Allocated(void* memory) {
  if (!memory) Die("memory", "There is not enough.");
  return memory;
}

/* ---- Words -------------------------------------------------------------------------------- */

/* Zarn leaves it to the host to say what a word is. Here it is a run of ASCII letters, digits and
 * bytes beyond ASCII, which keeps UTF-8 whole. Only ASCII letters lose their case. */

static unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

static int InWord(unsigned char c) {
  return (Lower(c) >= 'a' && Lower(c) <= 'z') || (c >= '0' && c <= '9') || c > 127;
}

/* Reads the next word and leaves *text behind it. Gives its start, or null if there is none. */
static const char* NextWord(const char** text, const char* end, WordTypeT* word) {
  while (*text < end && !InWord(**text)) ++*text;
  const char* const start = *text;
  for (word->length = 0; *text < end && InWord(**text); ++*text) {
    if (word->length < kLongestWord) word->text[word->length++] = Lower(**text);
  }
  return start < end ? start : NULL;
}

/* ---- The progress bar --------------------------------------------------------------------- */

/* We raise the counter to half as we read the files, and ftEndIndexingSession takes it on from
 * there. That call has no callback, so a timer signal draws what the counter says meanwhile. */
static unsigned long progress;

static void DrawBar(int signalNumber) {
  char bar[] = "\r[                                                  ]";
  const unsigned long done = *(volatile unsigned long*)&progress;
  for (unsigned long i = 0; i < done && i < kBarWidth; ++i) bar[2 + i] = '#';
  if (write(STDERR_FILENO, bar, sizeof bar - 1) < 0) signal(signalNumber, SIG_IGN);
}

static void ShowBar(int show) {
  if (!isatty(STDERR_FILENO)) return;
  const struct sigaction action = {.sa_handler = DrawBar, .sa_flags = SA_RESTART};
  const struct timeval tick = {.tv_usec = show ? kTickMicroseconds : 0};
  sigaction(SIGALRM, &action, NULL);
  setitimer(ITIMER_REAL, &(struct itimerval){tick, tick}, NULL);
  DrawBar(SIGALRM);
  if (!show) fputc('\n', stderr);
}

/* ---- Indexing ----------------------------------------------------------------------------- */

static char** names;
static size_t nameCount;

static int NoteFile(const char* name, const struct stat* file, int kind, struct FTW* place) {
  (void)place;
  if (kind == FTW_DNR || kind == FTW_NS) Complain(name, "It cannot be read, and is left out.");
  if (kind != FTW_F || !S_ISREG(file->st_mode)) return 0;
  names = Allocated(realloc(names, (nameCount + 1) * sizeof *names));
  names[nameCount++] = Allocated(strdup(name));
  return 0;
}

static int CompareNames(const void* a, const void* b) {
  return strcmp(*(char* const*)a, *(char* const*)b);
}

static void IndexFile(const char* name, FILE* file) {
  WordTypeT word = {0};
  char* line = NULL;
  size_t room = 0;
  ftStoreRecordData(session, (const unsigned char*)name, strlen(name) + 1, &status);
  for (ssize_t length; status >= 0 && (length = getline(&line, &room, file)) > 0;) {
    ftStoreMoreRecordData(session, (const unsigned char*)line, length, &status);
    for (const char* text = line; status >= 0 && NextWord(&text, line + length, &word);) {
      ftIndexWord(session, &word, &status);
    }
  }
  free(line);
  Check(name);
  if (!feof(file)) Die(name, "It cannot be read to its end.");
}

static void CreateIndex(IndexManagerT* index, const char* path) {
  const uint32_t mode = WordMode;
  IndexCreationParametersT* const params = ftCreateIndexCreationParams(&status);
  Check(path);
  ftSetIndexCreationParams(params, kParamPath, path);
  ftSetIndexCreationParams(params, kParamIndexType, &mode);
  ftSetIndexCreationParams(params, kParamSingleFile, NULL);
  ftSetIndexCreationParams(params, kParamVariableRecordData, NULL);
  ftSetIndexCreationParams(params, kParamMaxTfWeight, NULL);
  ftCreateIndexEx(index, params, &status);
  ftDeleteIndexCreationParams(params);
  if (status >= 0) ftOpenIndex(index, path, &status);
  Check(path);
}

static void IndexFolder(IndexManagerT* index, const char* path, const char* folder) {
  /* The files are listed first, so that the session's temporary ones cannot be among them. The
   * folder itself may be a link, but none within it is followed. */
  char* const root = realpath(folder, NULL);
  if (!root || nftw(root, NoteFile, kOpenFolders, FTW_PHYS) != 0) Die(folder, "It cannot be read.");
  free(root);
  if (nameCount == 0) Die(folder, "It holds no files.");
  qsort(names, nameCount, sizeof *names, CompareNames);

  CreateIndex(index, path);
  session = ftStartIndexingSession(index, &status);
  Check(path);
  ShowBar(1);
  size_t records = 0;
  for (size_t i = 0; i < nameCount; ++i) {
    FILE* const file = fopen(names[i], "rb");
    if (!file) {
      Complain(names[i], "It cannot be read, and is left out.");
      continue;
    }
    /* The call goes between records, not after each. A file without words is no failure. */
    if (records++ > 0) ftIncrementRecord(session, &(WordTypeT){0}, &status);
    if (status != kEmptyRecord) Check(names[i]);
    IndexFile(names[i], file);
    fclose(file);
    progress = (i + 1) * (kBarWidth / 2) / nameCount;
  }
  if (records == 0) Die(folder, "None of its files can be read.");
  ftEndIndexingSession(index, session, &progress, kBarWidth, &status);
  Check(path);
  session = NULL;
  ShowBar(0);
  printf("Files indexed: %zu\n", records);
}

/* ---- Searching ---------------------------------------------------------------------------- */

/* Gives the query in the form that ftProcessQuery takes, its words lowered like those indexed. */
static unsigned char* Convert(const char* query) {
  unsigned char* const text = Allocated(strdup(query));
  unsigned char* const converted = Allocated(malloc(4 * strlen(query) + 1));
  ftLongQueryFormToShortQueryForm(text, kNearDistance);
  for (unsigned char* c = text; *c; ++c) *c = Lower(*c);
  ftConvertQuery(text, converted);
  free(text);
  return converted;
}

/* In a converted query the words are easy to tell from the rest: each begins with "0x". */
static WordHighlighterT* MatcherOf(const char* converted) {
  WordHighlighterT* const matcher = ftCreateHighlightMatcher(&status);
  while (status >= 0 && (converted = strstr(converted, "0x"))) {
    unsigned char pattern[2 * kLongestWord];
    unsigned long length = 0;
    for (converted += 2; length < sizeof pattern && strspn(converted, "0123456789abcdef*?") > 0;) {
      if (*converted == '*' || *converted == '?') {
        pattern[length++] = *converted++;
      } else {
        ftHexToChar(&pattern[length++], (const unsigned char*)converted);
        converted += converted[1] ? 2 : 1;
      }
    }
    ftAddWildCardPatternToHighlightMatcher(matcher, pattern, length, &status);
  }
  Check("highlighting");
  return matcher;
}

/* Prints the line of the word at `position`. A ranked hit has none; for 0, the first match does. */
static void PrintLine(const char* text, const char* end, unsigned long position,
                      const WordHighlighterT* matcher) {
  WordTypeT word;
  const char *at = text, *hit;
  for (unsigned long i = 1; (hit = NextWord(&at, end, &word)) && i != position; ++i) {
    if (position == 0 && ftHighlightMatcherMatch(matcher, word.text, word.length)) break;
  }
  if (!hit) return;
  const char *from = hit, *to = hit;
  while (from > text && from[-1] != '\n' && hit - from < kLeadLength) --from;
  while (from < hit && (!InWord(*from) || (from > text && InWord(from[-1])))) ++from;
  while (to < end && *to != '\n' && to - from < kShownLength) ++to;

  const int terminal = isatty(STDOUT_FILENO);
  fputs("    ", stdout);
  at = from;
  for (const char* start; (start = NextWord(&at, to, &word));) {
    if (start != hit && !ftHighlightMatcherMatch(matcher, word.text, word.length)) continue;
    PrintSafely(stdout, from, start - from);
    fputs(terminal ? "\033[1;31m" : "[", stdout);
    PrintSafely(stdout, start, at - start);
    fputs(terminal ? "\033[m" : "]", stdout);
    from = at;
  }
  PrintSafely(stdout, from, to - from);
  putchar('\n');
}

static void PrintRecord(IndexManagerT* index, unsigned long record, unsigned long position,
                        const WordHighlighterT* matcher) {
  /* A first, small read tells how much there is. */
  unsigned char first = 0;
  unsigned long length = 0;
  ZarnDataCursorT cursor;
  ftRetrieveRecordData(index, &first, 1, &length, record, &cursor, &status);
  Check("stored text");
  char* const data = Allocated(calloc((size_t)cursor.total + 1, 1));
  ftRetrieveRecordData(index, (unsigned char*)data, cursor.total, &length, record, &cursor,
                       &status);
  Check("stored text");
  PrintSafely(stdout, data, strlen(data));
  putchar('\n');
  PrintLine(data + strlen(data), data + length, position, matcher);
  free(data);
}

static void Search(IndexManagerT* index, const char* path, const char* query, int ranked) {
  ftOpenIndexReadOnly(index, path, &status);
  if (status >= 0) ftStartRetrievalSession(index, &status);
  Check(path);
  /* Otherwise only the first 1000 matches would be scored, and those are not the best. */
  ftSetMaxRankedHits(index, UINT32_MAX, &status);

  unsigned char* const converted = Convert(query);
  QueryVectorBaseT* const hits =
      ftProcessQuery(index, ranked ? converted : NULL, ranked ? NULL : converted, &status);
  Check(query);
  WordHighlighterT* const matcher = MatcherOf((const char*)converted);
  free(converted);

  unsigned long found = 0, record, position, count;
  float score;
  ftVectorCurrentHit(hits, &record, &position, &count, &score, &status);
  for (; status == kOk && record != 0; ++found) {
    if (ranked) printf("%.3f ", score);
    PrintRecord(index, record, ranked ? 0 : position, matcher);
    ftVectorNextRecord(hits, &record, &position, &count, &score, &status);
  }
  Check(query);
  printf("Files found: %lu\n", found);
  ftDeleteHighlightMatcher(matcher);
  ftDeleteResultVector(hits, &status);
}

int main(int argc, char** argv) {
  const char* const command = argc == 4 ? argv[1] : "";
  const int indexing = strcmp(command, "index") == 0, ranked = strcmp(command, "rank") == 0;
  if (!indexing && !ranked && strcmp(command, "search") != 0) {
    fputs(
        "usage: filesearch index INDEX FOLDER   make INDEX, in place of any such file\n"
        "       filesearch search INDEX QUERY   as in: \"red fox\" AND (jump* OR ran)\n"
        "       filesearch rank INDEX WORDS     best first, as in: red +fox -dog\n",
        stderr);
    return EXIT_FAILURE;
  }
  setlocale(LC_CTYPE, "");
  ftSetLocationForTemporaryFiles("/tmp/");
  IndexManagerT* const index = ftCreateIndexManager(&status);
  Check(argv[2]);
  if (indexing) {
    IndexFolder(index, argv[2], argv[3]);
  } else {
    Search(index, argv[2], argv[3], ranked);
  }
  ftCloseIndex(index, &status);
  Check(argv[2]);
  ftDeleteIndexManager(index, &status);
  return fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

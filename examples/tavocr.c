/* tavocr: turns the pages of an image file into one document. */
#include <errno.h>
#include <fcntl.h>
#include <getopt.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tav/tav.h>
#include <time.h>
#include <unistd.h>

#include "languages.h"

static const char kUsage[] =
    "usage: tavocr [options] PAGE OUT\n"
    "Reads all pages of the image file PAGE into the document OUT: .txt (UTF-8), .html or .rtf. OUT \"-\"\n"
    "is the standard output, written where it stands, as is any OUT that is no plain file\n"
    "\n"
    "  --format NAME    the document's format, whatever its extension: txt, html, rtf or a name that\n"
    "                   --list-formats prints, in any case\n"
    "  --list-formats   print the names of the formats\n"
    "  --language NAME  a language of the text, such as German, ger, deu or de; may be repeated (default:\n"
    "                   English). The list is below\n"
    "  --engine N       the engine that reads the print: 13 a vote of three (default), 11 a vote of two,\n"
    "                   2 Core, 1 Kumbo, 12 Kelvex, 3 dot matrix (in a vote with 2 and 1), 9 matrix, which\n"
    "                   also reads OCR-A and OCR-B. Barcodes (4, 10) and marks (5) are read only in zones of\n"
    "                   their kind, which tavocr does not make; handprint (6, 7) and Asian languages (14)\n"
    "                   need modules that are not shipped. Braille (8) is read where a module for it,\n"
    "                   BRAIL.DLL, is installed\n"
    "  --dpi N          the resolution, for a file that states a wrong one\n"
    "  --settings FILE  a settings file to load first\n"
    "  --password-file FILE\n"
    "                   the password of a PDF file that a password locks: the first line of FILE. It is\n"
    "                   taken from a file, since every user of the machine may see a command line\n"
    "  --help           print this text\n"
    "\n"
    "Exit status: 0 when OUT is written; 1 when the work fails, as for a file that cannot be read or\n"
    "written or a page that cannot be read; 2 for a command line that must change: an option, a\n"
    "format, an extension, a language or an engine that is not known or not installed, or an OUT\n"
    "that is an input\n";

enum { kExitUsage = 2 };

/* The name under which the library writes the document "-". */
static const char kStandardOutput[] = "/dev/stdout";

typedef struct Options {
    const char* page;
    const char* document;     /* the file that is written; "-" is kStandardOutput */
    const char* documentName; /* as the command line gives it, for messages */
    const char* format;
    const char* settings;
    const char* passwordFile;
    LANG_ENA languages[LANG_COUNT];
    int hasLanguages;
    int engine;
    int dpi;
    int listFormats;
} Options;

static int DescriptorNamedBy(const char* name);

/* ---- Messages ---- */

static const char* Cause(tagTAVERR error) {
    switch (error) {
        case TAV_ERR_FILE_NOT_FOUND:
        case TAV_ERR_FILE_OPEN:
        case TAV_ERR_IMF_OPEN:
            return "the file cannot be opened";
        case TAV_ERR_FILE_READ:
        case TAV_ERR_IMF_READ:
        case TAV_ERR_IMF_CODEC:
        case TAV_ERR_IMF_TAG_MISSING:
        case TAV_ERR_IMF_PAGE_CHAIN:
            return "the file is damaged";
        case TAV_ERR_IMF_FILE_TYPE:
        case TAV_ERR_IMF_FORMAT:
        case TAV_ERR_IMF_CREATE:
        case TAV_ERR_IMF_UNSUPPORTED:
        case TAV_ERR_IMG_DEPTH:
            return "this is no image of a supported kind";
        case TAV_ERR_IMG_RESOLUTION:
            return "the resolution is not between 75 and 2400 dpi; try --dpi";
        case TAV_ERR_IMG_TOO_LARGE:
            return "the page is too large or too small";
        case TAV_WARN_NO_TEXT:
            return "no text was found";
        case TAV_WARN_ZONE_SKIPPED:
        case TAV_ERR_NOT_AVAILABLE:
        case TAV_ERR_MODULE_LOAD:
            return "a module that is needed is not installed";
        case TAV_ERR_SPELL_LANGUAGE:
            return "the model of a language is not installed";
        case TAV_ERR_SETTING_NAME:
        case TAV_ERR_SETTING_VALUE:
            return "a setting is not understood";
        case TAV_ERR_TXT_ARGUMENT:
            return "the format is unknown; see --format and --list-formats";
        case TAV_ERR_MEMORY:
        case TAV_ERR_IMF_MEMORY:
            return "there is not enough memory";
        case TAV_ERR_TIMEOUT:
            return "the work took too long";
        case TAV_ERR_FILE_WRITE:
        case TAV_ERR_FILE_CREATE:
        case TAV_ERR_DISK_FULL:
            return "the file cannot be written";
        default:
            return error >= TAV_ERR_TXT_CONVERTER ? "the document cannot be written" : "the work failed";
    }
}

/* ---- Interruption ---- */

enum { kPathSize = 4096, kMostLinks = 40 };

/* The signal that asked the run to stop, or 0. */
static volatile sig_atomic_t interruption = 0;

/* The text model of the run, which a second signal removes on its way out; valid while modelKnown is set. */
static char modelToRemove[kPathSize];
static volatile sig_atomic_t modelKnown = 0;
/* The folder of this run alone that holds the model, which the library removes when it is shut down, and a second
 * signal before that; valid while folderKnown is set. */
static char folderToRemove[kPathSize];
static volatile sig_atomic_t folderKnown = 0;

static const int kInterruptions[] = {SIGINT, SIGHUP, SIGTERM};

/* How long the work may take to stop after the first signal before the run ends as after a second one. Work that
 * waits where it reports no progress, on a pipe that nobody empties, a lock or a module, would never see the signal. */
enum { kStopGraceMs = 800 };
/* The signal of the timer that keeps that time; it is held back with those of an interruption. */
enum { kStopTimerSignal = SIGALRM };
static timer_t stopTimer;
static volatile sig_atomic_t stopTimerMade = 0;

/* Ends the process by the signal, with the usual handler, also on a thread that holds the signal back. */
static void EndBy(int signal) {
    struct sigaction usual;
    memset(&usual, 0, sizeof usual);
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal, &usual, NULL);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal);
    sigprocmask(SIG_UNBLOCK, &own, NULL);
    raise(signal);
}

/* Ends the run at once by the signal, taking the text model with it. */
static void EndNow(int signal) {
    if (modelKnown) unlink(modelToRemove);
    if (folderKnown) rmdir(folderToRemove); /* only when nothing else is left in it */
    EndBy(signal);
}

/* The first signal asks the work to stop, and starts the stop timer; a second one, such as a second Ctrl-C, ends the
 * run at once. Only calls that are safe in a signal handler are made here. */
static void Interrupt(int signal) {
    if (interruption) EndNow(signal);
    interruption = signal;
    const struct itimerspec grace = {{0, 0}, {kStopGraceMs / 1000, kStopGraceMs % 1000 * 1000000L}};
    if (!stopTimerMade || timer_settime(stopTimer, 0, &grace, NULL) != 0) alarm(1);
}

static void OnStopTimer(int signal) {
    (void)signal;
    EndNow(interruption);
}

/* Ctrl-C, a hang-up or a request to end asks the library to stop at its next progress report, so that the run takes
 * its temporary files away as after any failure and then ends by the signal, or else ends when the stop timer runs
 * out. A signal that the caller had set to be ignored, as a shell does for a command in the background, stays
 * ignored. */
static void CatchInterruptions(void) {
    struct sigaction onTimer;
    memset(&onTimer, 0, sizeof onTimer);
    onTimer.sa_handler = OnStopTimer;
    sigemptyset(&onTimer.sa_mask);
    sigaction(kStopTimerSignal, &onTimer, NULL);
    struct sigevent due;
    memset(&due, 0, sizeof due);
    due.sigev_notify = SIGEV_SIGNAL;
    due.sigev_signo = kStopTimerSignal;
    stopTimerMade = timer_create(CLOCK_MONOTONIC, &due, &stopTimer) == 0;
    for (size_t i = 0; i < sizeof kInterruptions / sizeof *kInterruptions; ++i) {
        struct sigaction action;
        if (sigaction(kInterruptions[i], NULL, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        memset(&action, 0, sizeof action);
        action.sa_handler = Interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(kInterruptions[i], &action, NULL);
    }
}

/* Holds back the signals of an interruption and of the stop timer in this thread while `hold` is set, so that the
 * handlers never see a half-made name. A thread started meanwhile keeps them held for good, which leaves them to this
 * thread. */
static void HoldInterruptions(int hold) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, kStopTimerSignal);
    for (size_t i = 0; i < sizeof kInterruptions / sizeof *kInterruptions; ++i) sigaddset(&signals, kInterruptions[i]);
    pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &signals, NULL);
}

/* At the exit, after the library has been shut down and its own exit handlers have run, ends the process by the signal
 * that interrupted it. */
static void EndIfInterrupted(void) {
    if (!interruption) return;
    fflush(NULL);
    EndBy(interruption);
}

/* The processes of the passes that engines make over a page, in their order; 0 stands for any. Not every pass need
 * come: in the vote of three Kumbo has one of its own only where it reads before Kelvex rather than beside it, and an
 * engine that is not installed has none; the dot-matrix engine hands a page on to Kumbo and Core only as far as the
 * trade-off and the quality of its own reading ask. A page read to its end takes its bar to the end. */
typedef struct Passes {
    int count;
    int processes[3];
} Passes;

/* The progress of the recognition of a page, shown as one bar. The library reports each pass of an engine over the
 * page as a process of its own from 0 to 100 %, or to 50 % and then 100 % for Core in a vote; a pass begins where the
 * process changes or the percentage falls. */
typedef struct ReadingBar {
    Passes expected;
    int next;        /* the first of the expected passes that may still come */
    int lastProcess; /* of the last report of the page, or -1 */
    int lastPercent;
    int from, to; /* the part of the bar of the pass under way */
    int shown;    /* the percentage shown for the page, which never falls */
} ReadingBar;

/* Where a file is read: reports its failure as one of "FILE, page N" when the file has several pages. */
typedef struct PageReading {
    int page;      /* from 0; the one that failed when the reading did */
    int withText;  /* pages before it that gave text */
    int loaded;    /* whether the page that failed was loaded before it failed */
    int pageCount; /* of a file of several pages while its pages are read, for the progress line; else 0 */
    int silent;    /* while the document is written where the terminal of the progress line may show it */
    ReadingBar bar;
} PageReading;

static int IsRecognition(tagPROCESSID process) {
    return process == TAV_PROCESS_RECOGNIZE_1 || process == TAV_PROCESS_RECOGNIZE_2 ||
           process == TAV_PROCESS_RECOGNIZE_3;
}

/* Begins the bar of the next page, read by `engine`, or by the library's choice for 0, which is the vote of three. */
static void StartReadingBar(ReadingBar* bar, int engine) {
    static const Passes kVoteOfThree = {3, {TAV_PROCESS_RECOGNIZE_1, TAV_PROCESS_RECOGNIZE_2, TAV_PROCESS_RECOGNIZE_3}};
    static const Passes kVoteOfTwo = {2, {TAV_PROCESS_RECOGNIZE_1, TAV_PROCESS_RECOGNIZE_2}}; /* Kumbo, then Core */
    /* Its own engine, Kumbo, then Core, as far as the trade-off and the quality of the first reading ask */
    static const Passes kDotMatrix = {3, {TAV_PROCESS_RECOGNIZE_1, TAV_PROCESS_RECOGNIZE_1, TAV_PROCESS_RECOGNIZE_1}};
    static const Passes kAlone = {1, {0}};
    bar->expected = engine == 0 || engine == RM_VOTE_3 ? kVoteOfThree
                    : engine == RM_VOTE_2              ? kVoteOfTwo
                    : engine == RM_DOT_MATRIX          ? kDotMatrix
                                                       : kAlone;
    bar->next = 0;
    bar->lastProcess = -1;
    bar->lastPercent = 0;
    bar->from = bar->to = bar->shown = 0;
}

/* Gives a pass of `process` that begins the part of the bar that is left to it and to the passes that may follow it.
 * The last pass runs to the end, whichever passes before it did not come. A pass that is not expected, such as a
 * second call of an engine, goes on in the part of the one before it, so the bar never runs back or ahead. */
static void BeginPass(ReadingBar* bar, int process) {
    const Passes* expected = &bar->expected;
    int pass = bar->next;
    while (pass < expected->count && expected->processes[pass] != 0 && expected->processes[pass] != process) ++pass;
    if (pass == expected->count) return;
    bar->next = pass + 1;
    bar->from = bar->shown;
    bar->to = bar->shown + (100 - bar->shown) / (expected->count - pass);
}

/* The percentage of the whole page that a report of one of its passes comes to. */
static int ReadingPercent(ReadingBar* bar, const tagPROGRESSMONITOR* progress) {
    const int percent = (int)progress->percent;
    const int newPass =
        bar->lastProcess < 0 || (int)progress->process != bar->lastProcess || percent < bar->lastPercent;
    if (newPass) BeginPass(bar, (int)progress->process);
    bar->lastProcess = (int)progress->process;
    bar->lastPercent = percent;
    const int whole = bar->from + (bar->to - bar->from) * percent / 100;
    if (whole > bar->shown) bar->shown = whole;
    return bar->shown;
}

static int ShowsProgress(const PageReading* reading) { return !reading->silent && isatty(STDERR_FILENO); }

static void ShowProgress(const PageReading* reading, const char* stage, int percent) {
    if (reading->pageCount > 1) fprintf(stderr, "Page %d of %d: ", reading->page + 1, reading->pageCount);
    fprintf(stderr, "%s %d%%\033[K\r", stage, percent);
}

/* The progress line on a terminal; while the pages of a file of several are read, each stage names its page. The
 * recognition of a page is one stage, "Reading", whichever engines read it. An interruption stops the work here. */
static tagTAVERR OnProgress(tagPROGRESSMONITOR* progress, void* context) {
    static const char* const kStages[] = {"Loading", "Saving", "Preparing", "Finding zones"};
    if (interruption) return TAV_ERR_CANCELLED;
    PageReading* reading = context;
    if (!ShowsProgress(reading)) return TAV_OK;
    const int recognising = IsRecognition(progress->process);
    const char* stage = recognising                                   ? "Reading"
                        : progress->process < TAV_PROCESS_RECOGNIZE_1 ? kStages[progress->process]
                        : progress->process == TAV_PROCESS_SPELLING   ? "Spelling"
                                                                      : "Writing";
    const int percent = recognising ? ReadingPercent(&reading->bar, progress) : (int)progress->percent;
    ShowProgress(reading, stage, percent);
    return TAV_OK;
}

/* Takes the bar of a page that has been read to its end, where passes that it waited for did not come. */
static void EndReadingBar(PageReading* reading) {
    ReadingBar* bar = &reading->bar;
    if (bar->lastProcess < 0 || bar->shown == 100) return;
    bar->shown = 100;
    if (ShowsProgress(reading)) ShowProgress(reading, "Reading", bar->shown);
}

static void ClearProgress(void) {
    if (isatty(STDERR_FILENO)) fputs("\033[K", stderr);
}

/* Why a file that the library could not open cannot be read, or NULL when that is not known. */
static const char* WhyUnreadable(const char* path) {
    /* A named pipe would wait for a writer, and a terminal would become the program's own. */
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    const int cause = file < 0 ? errno : 0;
    struct stat status;
    const int isFolder = file >= 0 && fstat(file, &status) == 0 && S_ISDIR(status.st_mode);
    if (file >= 0) close(file);
    if (cause == ENOENT || cause == ENOTDIR) return "the file does not exist";
    if (cause == EACCES) return "the file may not be read";
    return isFolder ? "this is a folder" : NULL;
}

/* The text that the library recorded with `result` where it says why, else NULL. The library records a bare name,
 * such as that of the file or of a module, where it knows no more than the code says; words where it does. */
static const char* RecordedCause(tagTAVERR result, const char* file) {
    static char text[512];
    if (TavGetLastError(NULL, text, sizeof text - 1) != result) return NULL;
    text[sizeof text - 1] = '\0';
    const int isName = !strchr(text, ' ') || strcmp(text, file) == 0 || access(text, F_OK) == 0;
    return isName ? NULL : text;
}

/* What a user can do about a page whose resolution seems wrong. */
static const char* Advice(tagTAVERR result) {
    const int resolution = result == TAV_ERR_IMG_RESOLUTION || result == TAV_ERR_IMG_TOO_LARGE;
    return resolution ? "; if the file states a wrong resolution, give the right one with --dpi" : "";
}

/* Set once a write went past the limit on the size of a file: the system tells the thread that wrote so by SIGXFSZ,
 * and the write fails (EFBIG) once the signal is handled. A full medium sends no signal. */
static volatile sig_atomic_t sizeLimitReached = 0;

static void NoteSizeLimit(int signal) {
    (void)signal;
    sizeLimitReached = 1;
}

/* The most bytes that a file may hold when a write went past that limit; else 0. */
static unsigned long long ReachedSizeLimit(void) {
    struct rlimit limit;
    if (!sizeLimitReached || getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return (unsigned long long)limit.rlim_cur;
}

/* A failure to write names the file that the library recorded, the document or one of the temporary folder, which is
 * then named in its stead; it says whether the medium is full. Gives whether `result` was such a failure. */
static int FailedWriting(tagTAVERR result, const char* file) {
    if (result != TAV_ERR_DISK_FULL && result != TAV_ERR_FILE_WRITE && result != TAV_ERR_FILE_CREATE) return 0;
    char recorded[1024] = "", temporary[1024] = "";
    const int isRecorded = TavGetLastError(NULL, recorded, sizeof recorded) == result && *recorded;
    /* A descriptor that the document is written to, such as the standard output for "-", keeps the name that the user
     * gave the document. */
    if (isRecorded && DescriptorNamedBy(recorded) < 0) file = recorded;
    const int full = result == TAV_ERR_DISK_FULL;
    const unsigned long long limit = full ? ReachedSizeLimit() : 0;
    if (limit) {
        fprintf(stderr, "tavocr: %s: a file may hold no more than %llu bytes (ulimit -f) (error %d)\n", file, limit,
                (int)result);
        return 1;
    }
    if (TavGetTmpPath(temporary, sizeof temporary) == TAV_OK && strncmp(file, temporary, strlen(temporary)) == 0) {
        fprintf(stderr, "tavocr: %s: %s; TEMP or TMPDIR may name another folder (error %d)\n", temporary,
                full ? "the temporary folder is full" : "the temporary folder cannot be written to", (int)result);
    } else {
        fprintf(stderr, "tavocr: %s: %s (error %d)\n", file, full ? "the medium is full" : "the file cannot be written",
                (int)result);
    }
    return 1;
}

/* Whether `result` is a failure, which is then reported as one of `file`, with `advice` after its cause. */
static int FailedWith(tagTAVERR result, const char* file, const char* advice) {
    if (result == TAV_OK) return 0;
    ClearProgress();
    if (interruption) return 1; /* The user knows why. */
    if (FailedWriting(result, file)) return 1;
    const char* recorded = RecordedCause(result, file);
    if (recorded) {
        /* A language lies in no file; the file is named once. */
        const int named = result == TAV_ERR_SPELL_LANGUAGE || strncmp(recorded, file, strlen(file)) == 0;
        fprintf(stderr, "tavocr: %s%s%s%s (error %d)\n", named ? "" : file, named ? "" : ": ", recorded, advice,
                (int)result);
        return 1;
    }
    const char* cause = Cause(result);
    fprintf(stderr, "tavocr: %s: %s%s (error %d)\n", file, cause, strstr(cause, "--dpi") ? "" : advice, (int)result);
    return 1;
}

static int Failed(tagTAVERR result, const char* file) { return FailedWith(result, file, Advice(result)); }

/* The same for a file that the user named to be read, where the system can tell why it could not be opened. */
static int FailedReading(tagTAVERR result, const char* path) {
    const int opening = result == TAV_ERR_FILE_NOT_FOUND || result == TAV_ERR_FILE_OPEN || result == TAV_ERR_IMF_OPEN;
    const char* why = opening ? WhyUnreadable(path) : NULL;
    if (!why) return Failed(result, path);
    ClearProgress();
    fprintf(stderr, "tavocr: %s: %s\n", path, why);
    return 1;
}

/* Whether what was printed to the standard output, and its flush and close, failed, which is then said. */
static int FailedPrinting(int failed) {
    failed = fclose(stdout) != 0 || failed;
    if (failed) fprintf(stderr, "tavocr: the standard output cannot be written: %s\n", strerror(errno));
    return failed;
}

/* ---- Options ---- */

static void RefuseOption(const char* complaint, const char* value) {
    fprintf(stderr, "tavocr: %s: %s\n", value, complaint);
    exit(kExitUsage);
}

static const struct option kOptions[] = {{"format", required_argument, NULL, 'f'},
                                         {"list-formats", no_argument, NULL, 'F'},
                                         {"language", required_argument, NULL, 'l'},
                                         {"engine", required_argument, NULL, 'e'},
                                         {"dpi", required_argument, NULL, 'd'},
                                         {"settings", required_argument, NULL, 's'},
                                         {"password-file", required_argument, NULL, 'p'},
                                         {"help", no_argument, NULL, 'h'},
                                         {NULL, 0, NULL, 0}};

/* An option that getopt did not take, `given` as it stands on the command line, of the letter `letter` when it is
 * short: one of no such name, a beginning of several names, or a value given to an option that takes none. */
static void RefuseUnknownOption(const char* given, int letter) {
    const char shortOption[3] = {'-', (char)letter, '\0'};
    const char* complaint = "no such option";
    const int isLong = strncmp(given, "--", 2) == 0; /* getopt gives a long option's letter where it takes no value */
    if (isLong) {
        const char* name = given + 2;
        const char* equals = strchr(name, '=');
        const size_t length = equals ? (size_t)(equals - name) : strlen(name);
        int matches = 0, takesNoValue = 0;
        for (const struct option* option = kOptions; option->name; ++option) {
            if (strncmp(option->name, name, length) != 0) continue;
            ++matches;
            takesNoValue = option->has_arg == no_argument;
        }
        if (matches > 1) complaint = "this stands for more than one option";
        if (matches == 1 && equals && takesNoValue) complaint = "this option takes no value";
    }
    fprintf(stderr, "tavocr: %s: %s; see --help\n", isLong ? given : shortOption, complaint);
    exit(kExitUsage);
}

static int Number(const char* text, long lowest, long highest, const char* complaint) {
    char* end;
    const long value = strtol(text, &end, 10);
    if (*end || value < lowest || value > highest) RefuseOption(complaint, text);
    return (int)value;
}

/* What the modules that read no page of print need, or 0 for one that does. */
static const char* EngineNeeds(long engine) {
    switch (engine) {
        case RM_BARCODE:
        case RM_BARCODE_2D:
            return "barcodes are read only in zones of their kind, which tavocr does not make; see --help";
        case RM_OMR:
            return "marks are read only in zones of one box each, which tavocr does not make; see --help";
        case RM_HANDPRINT:
        case RM_HANDPRINT_2:
            return "handprint needs a module that is not shipped, and zones of its kind; see --help";
        case RM_ASIAN:
            return "Asian languages need a module that is not shipped; see --help";
        default:
            return NULL;
    }
}

static int Engine(const char* text) {
    const int engine = Number(text, RM_KUMBO, RM_ASIAN, "no such engine; see --help");
    if (EngineNeeds(engine)) RefuseOption(EngineNeeds(engine), text);
    return engine;
}

static int Language(const char* name) {
    const int language = LanguageNamed(name);
    if (language < LANG_COUNT) return language;
    fprintf(stderr, "tavocr: %s: no such language", name);
    PrintClosestLanguages(stderr, name);
    fputs("; --help lists them all\n", stderr);
    exit(kExitUsage);
}

/* The command line names PAGE and OUT, no fewer and no more. */
static void RefuseOperands(int count, char** operands) {
    if (count == 0) {
        fputs("tavocr: missing PAGE and OUT, the image file to be read and the document to be written", stderr);
    } else if (count == 1) {
        fprintf(stderr, "tavocr: missing OUT after %s, the document to be written", operands[0]);
    } else {
        fprintf(stderr, "tavocr: %s: nothing is taken after PAGE and OUT", operands[2]);
    }
    fputs("; see --help\n", stderr);
    exit(kExitUsage);
}

static Options ParseOptions(int argc, char** argv) {
    Options options = {0};
    opterr = 0; /* getopt's own messages would name the program by its path */
    for (int option; (option = getopt_long(argc, argv, ":", kOptions, NULL)) != -1;) {
        if (option == 'f') options.format = optarg;
        if (option == 'F') options.listFormats = 1;
        if (option == 'l') options.hasLanguages = options.languages[Language(optarg)] = 1;
        if (option == 'e') options.engine = Engine(optarg);
        if (option == 'd') options.dpi = Number(optarg, 75, 2400, "no resolution between 75 and 2400 dpi");
        if (option == 's') options.settings = optarg;
        if (option == 'p') options.passwordFile = optarg;
        if (option == 'h') {
            const int failed = fputs(kUsage, stdout) < 0 || putchar('\n') < 0;
            PrintLanguages(stdout);
            exit(FailedPrinting(failed || ferror(stdout)) ? EXIT_FAILURE : EXIT_SUCCESS);
        }
        if (option == ':') RefuseOption("this option needs a value; see --help", argv[optind - 1]);
        if (option == '?') RefuseUnknownOption(argv[optind - 1], optopt);
    }
    if (options.listFormats) return options;
    if (argc - optind != 2) RefuseOperands(argc - optind, argv + optind);
    options.page = argv[optind];
    options.documentName = argv[optind + 1];
    options.document = strcmp(options.documentName, "-") == 0 ? kStandardOutput : options.documentName;
    return options;
}

/* Whether no format of document is available at all, which is then reported with the library's reason. */
static int NoFormatAvailable(void) {
    char name[256] = "", why[512] = "";
    const tagTAVERR result = TavGetFirstTextFormat(name, sizeof name - 1);
    if (result == TAV_OK) return 0;
    if (TavGetLastError(NULL, why, sizeof why) != result) *why = '\0';
    fprintf(stderr, "tavocr: no format of document is available%s%s (error %d)\n", *why ? ": " : "", why, (int)result);
    return 1;
}

static int ListFormats(void) {
    if (NoFormatAvailable()) return EXIT_FAILURE;
    char name[256] = "";
    int failed = 0;
    for (tagTAVERR end = TavGetFirstTextFormat(name, sizeof name - 1); !end && !failed;
         end = TavGetNextTextFormat(name, sizeof name - 1)) {
        failed = puts(name) < 0;
    }
    return FailedPrinting(failed || ferror(stdout)) ? EXIT_FAILURE : EXIT_SUCCESS;
}

/* The format of a document that is written to a descriptor, by its extension. */
static const char kDescriptorExtension[] = "txt";

/* The format that a document's extension, given without its dot, stands for. */
static const char* FormatOfExtension(const char* extension) {
    static const char* const kFormats[][2] = {
        {"txt", "Unicode - Standard"}, {"html", "HTML 4.0"}, {"htm", "HTML 4.0"}, {"rtf", "RTF Word 97"}};
    for (size_t i = 0; i < sizeof kFormats / sizeof *kFormats; ++i) {
        if (strcasecmp(extension, kFormats[i][0]) == 0) return kFormats[i][1];
    }
    return NULL;
}

/* Whether the document is written where it stands, as a descriptor, a device or a named pipe is, rather than as a file
 * of its own, whose extension names its format. */
static int IsWrittenWhereItStands(const char* document) {
    struct stat status;
    return DescriptorNamedBy(document) >= 0 || (stat(document, &status) == 0 && !S_ISREG(status.st_mode));
}

/* Selects the format that --format names, in any case or by an extension, else that of the document's extension.
 * A document that is written where it stands, such as the standard output or /dev/null, needs no extension, and
 * without one takes plain text. Gives the exit status of a failure, or EXIT_SUCCESS. */
static int ChooseFormat(const Options* options) {
    if (NoFormatAvailable()) return EXIT_FAILURE;
    const char* wanted = options->format;
    if (!wanted) {
        const char* extension = strrchr(options->document, '.');
        const char* format = extension && !strchr(extension, '/') ? FormatOfExtension(extension + 1) : NULL;
        if (!format && IsWrittenWhereItStands(options->document)) format = FormatOfExtension(kDescriptorExtension);
        if (format) return Failed(TavSetTextFormat(format), options->documentName) ? EXIT_FAILURE : EXIT_SUCCESS;
        fprintf(stderr, "tavocr: %s: no format has this extension; name one with --format\n", options->documentName);
        return kExitUsage;
    }
    char name[256] = "";
    int found = FormatOfExtension(wanted) != NULL;
    if (found) strcpy(name, FormatOfExtension(wanted));
    for (tagTAVERR end = found ? TAV_OK : TavGetFirstTextFormat(name, sizeof name - 1); !end && !found;) {
        found = strcasecmp(name, wanted) == 0;
        if (!found) end = TavGetNextTextFormat(name, sizeof name - 1);
    }
    if (!found) {
        fprintf(stderr, "tavocr: %s: no such format; see --list-formats\n", wanted);
        return kExitUsage;
    }
    return Failed(TavSetTextFormat(name), wanted) ? EXIT_FAILURE : EXIT_SUCCESS;
}

/* The length of the folder part of `path`, its last "/" included. */
static size_t FolderLength(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? (size_t)(slash - path) + 1 : 0;
}

/* The file that a document's name stands for, into `file` of kPathSize: where a symbolic link leads, also when no file
 * is there yet, for the library writes that file and leaves the link. Gives 0 when the name is too long. */
static int FileNamedBy(const char* name, char* file) {
    if (strlen(name) >= kPathSize) return 0;
    strcpy(file, name);
    for (int links = 0; links < kMostLinks; ++links) {
        char target[kPathSize];
        const ssize_t length = readlink(file, target, sizeof target - 1);
        if (length < 0) break;
        target[length] = '\0';
        const size_t folder = target[0] == '/' ? 0 : FolderLength(file);
        if (folder + (size_t)length >= kPathSize) return 0;
        memmove(file + folder, target, (size_t)length + 1);
    }
    return 1;
}

/* The descriptor of this process that a name such as /dev/stdout, /dev/fd/3 or /proc/self/fd/3 stands for, or -1. */
static int DescriptorNamedBy(const char* name) {
    if (strcmp(name, "/dev/stdout") == 0) return STDOUT_FILENO;
    if (strcmp(name, "/dev/stderr") == 0) return STDERR_FILENO;
    char own[64];
    snprintf(own, sizeof own, "/proc/%ld/fd/", (long)getpid());
    const char* const folders[] = {"/dev/fd/", "/proc/self/fd/", own};
    for (size_t i = 0; i < sizeof folders / sizeof *folders; ++i) {
        const size_t length = strlen(folders[i]);
        if (strncmp(name, folders[i], length) != 0) continue;
        const char* digits = name + length;
        if (*digits == '\0' || strspn(digits, "0123456789") != strlen(digits) || strlen(digits) > 9) return -1;
        return atoi(digits);
    }
    return -1;
}

/* Why the document could not be written, or NULL when it can be. The library writes a new document beside the old one
 * in its folder and then renames it; a device such as /dev/null, or an open descriptor such as the standard output,
 * it writes as it is. */
static const char* WhyUnwritable(const char* document) {
    const int descriptor = DescriptorNamedBy(document);
    if (descriptor >= 0) {
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags < 0) return "no such descriptor is open";
        return (flags & O_ACCMODE) == O_RDONLY ? "the descriptor is not open for writing" : NULL;
    }
    char file[kPathSize];
    if (!FileNamedBy(document, file)) return "the name is too long";
    struct stat status;
    if (stat(file, &status) == 0) {
        if (S_ISDIR(status.st_mode)) return "this is a folder";
        if (S_ISSOCK(status.st_mode)) return "this is a socket"; /* which is not opened by its name */
        if (!(status.st_mode & 0222) || access(file, W_OK) != 0) return "the file is read-only";
        if (!S_ISREG(status.st_mode)) return NULL;
    }
    char folder[kPathSize];
    const size_t length = FolderLength(file);
    if (length + 2 > sizeof folder) return "the name is too long";
    memcpy(folder, file, length);
    strcpy(folder + length, ".");
    if (stat(folder, &status) != 0 || !S_ISDIR(status.st_mode)) return "the folder does not exist";
    if (access(folder, W_OK | X_OK) != 0) return "the folder cannot be written to";
    return NULL;
}

/* Opens a document that is a named pipe, before any page is read, so that one that nobody reads is said at once; the
 * document is then written through the descriptor, and the reader that the open found reads it. Gives why it cannot
 * be opened, or NULL, also for a document that is no named pipe. */
static const char* OpenNamedPipe(Options* options) {
    static char descriptorName[32];
    struct stat status;
    const char* document = options->document;
    if (DescriptorNamedBy(document) >= 0 || stat(document, &status) != 0 || !S_ISFIFO(status.st_mode)) return NULL;
    /* Without a reader the open fails at once rather than waiting for one. */
    const int pipe = open(document, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (pipe < 0) return errno == ENXIO ? "this is a named pipe that nobody reads" : strerror(errno);
    fcntl(pipe, F_SETFL, fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
    snprintf(descriptorName, sizeof descriptorName, "/dev/fd/%d", pipe);
    options->document = descriptorName;
    return NULL;
}

/* Whether the document may be shown on a terminal while it is written: it goes to one, as the standard output of a
 * command typed at one does, or into a pipe, whose reader, such as a pager, may show it there. */
static int MayShowOnTerminal(const char* document) {
    const int descriptor = DescriptorNamedBy(document);
    struct stat status;
    const int found = descriptor >= 0 ? fstat(descriptor, &status) == 0 : stat(document, &status) == 0;
    if (found && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) return 1;
    if (descriptor >= 0) return isatty(descriptor);
    if (!found || !S_ISCHR(status.st_mode)) return 0;
    const int file = open(document, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    const int terminal = file >= 0 && isatty(file);
    if (file >= 0) close(file);
    return terminal;
}

/* Whether the document would replace a file that is to be read, under its own name or another, or through a link.
 * Such a document is refused, naming the file, before any work. */
static int ReplacesInput(const Options* options) {
    const struct {
        const char* path;
        const char* what;
    } inputs[] = {{options->page, "the image file to be read"}, {options->settings, "the settings file"}};
    struct stat document, input;
    if (stat(options->document, &document) != 0) return 0;
    for (size_t i = 0; i < sizeof inputs / sizeof *inputs; ++i) {
        if (!inputs[i].path || stat(inputs[i].path, &input) != 0) continue;
        if (input.st_dev != document.st_dev || input.st_ino != document.st_ino) continue;
        if (strcmp(inputs[i].path, options->document) == 0) {
            fprintf(stderr, "tavocr: %s: this is %s; give the document another name\n", options->documentName,
                    inputs[i].what);
        } else {
            fprintf(stderr, "tavocr: %s: this is %s, %s; give the document another name\n", options->documentName,
                    inputs[i].what, inputs[i].path);
        }
        return 1;
    }
    return 0;
}

/* ---- Pages ---- */

/* Replaces the image by one with the same pixels at another resolution. */
static tagTAVERR SetResolution(HIMG* image, int dpi) {
    IMG_INFO info;
    BYTE *bits, palette[3 * 256];
    BOOL hasPalette = 0;
    HIMG copy = NULL;
    tagTAVERR result = TavGetImgArea(*image, NULL, NULL, &info, &bits);
    if (result) return result;
    result = TavCreateImg(info.Size.cx, info.Size.cy, dpi, dpi, info.BitsPerPixel, &copy);
    if (!result) result = TavPutImgArea(&info, bits, copy, 0, 0, NULL);
    if (!result) result = TavIsImgPalette(*image, &hasPalette);
    if (!result && hasPalette) result = TavGetImgPalette(*image, palette);
    if (!result && hasPalette) result = TavSetImgPalette(copy, palette);
    TavFreeImgArea(bits);
    TavFreeImg(*image);
    *image = copy;
    return result;
}

/* A single engine for machine print is a setting of the library. Any other module has to be named by the zones. */
static tagTAVERR ChooseEngine(HIMG image, tagRECOGNITIONMODULE module) {
    if (module == RM_CORE) return OcrSetAnyFontEngineMode(TAV_ENGINE_CORE);
    if (module == RM_KUMBO) return OcrSetAnyFontEngineMode(TAV_ENGINE_KUMBO);
    if (module == RM_KELVEX) return OcrSetAnyFontEngineMode(TAV_ENGINE_KELVEX);

    int count = 0;
    tagTAVERR result = TavLocateZones(image, NULL);
    if (!result) result = TavGetZoneCount(image, &count);
    for (int index = 0; !result && index < count; ++index) {
        tagZONE zone;
        result = TavGetZoneInfo(image, &zone, index);
        if (result || zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS) continue;
        zone.rm = module;
        zone.fm = OcrGetFirstFM(module);
        result = TavUpdateZone(image, &zone, index);
    }
    return result;
}

/* Whether recognition has left letters on the image. */
static int HasLetters(HIMG image) {
    tagLETTER* letters = NULL;
    LONG count = 0;
    if (TavGetLetters(image, &letters, &count) != TAV_OK) return 0;
    TavFreeLetters(image, letters);
    return count > 0;
}

/* Loads the next page of the file and appends what it says to the text model. A zone whose engine is not installed
 * is passed over, and the rest of the page is read: such a page is read, unless it gave no letter at all. */
static tagTAVERR ReadPage(const Options* options, const char* textModel, int* loaded, int* zoneSkipped) {
    HIMG image = NULL;
    tagTAVERR result = TavLoadImg(&image);
    *loaded = image != NULL;
    if (options->dpi && (!result || result == TAV_ERR_IMG_RESOLUTION)) result = SetResolution(&image, options->dpi);
    if (!result) result = TavPreprocessImg(image);
    if (!result && options->engine) result = ChooseEngine(image, (tagRECOGNITIONMODULE)options->engine);
    if (!result) result = TavRecognize(image, textModel);
    *zoneSkipped = result == TAV_WARN_ZONE_SKIPPED && HasLetters(image);
    if (*zoneSkipped) result = TAV_OK;
    if (image) TavFreeImg(image);
    return result;
}

/* Says which module a page went without, whose other zones were read. */
static void WarnOfSkippedZones(const char* path, int page) {
    char text[512] = "";
    if (TavGetLastError(NULL, text, sizeof text - 1) != TAV_WARN_ZONE_SKIPPED) *text = '\0';
    int count = 0;
    char where[4096];
    if (ImfGetPageCount(path, &count) == TAV_OK && count > 1) {
        snprintf(where, sizeof where, "%s, page %d", path, page + 1);
    } else {
        snprintf(where, sizeof where, "%s", path);
    }
    ClearProgress();
    fprintf(stderr, "tavocr: %s: %s; the page is read without it (error %d)\n", where,
            *text ? text : Cause(TAV_WARN_ZONE_SKIPPED), (int)TAV_WARN_ZONE_SKIPPED);
}

/* Says which pages of a file of several, from `first` to `last` (from 0), gave no text and were passed over. */
static void WarnOfPagesPassedOver(const char* path, int first, int last) {
    ClearProgress();
    if (first == last) {
        fprintf(stderr, "tavocr: %s, page %d: no text was found; the page is passed over\n", path, first + 1);
    } else {
        fprintf(stderr, "tavocr: %s, pages %d to %d: no text was found; the pages are passed over\n", path, first + 1,
                last + 1);
    }
}

/* Pages without text are passed over, unless all are such; each is named once a page has given text, so that a file
 * without any gets the one answer that no text was found. The first page that fails ends the reading. */
static tagTAVERR ReadPages(const Options* options, const char* textModel, PageReading* reading) {
    tagTAVERR result = TavSetImgSource(IMG_SOURCE_FILE);
    if (!result) result = TavSetImgFileName(options->page);
    if (!result && ImfGetPageCount(options->page, &reading->pageCount) != TAV_OK) reading->pageCount = 0;
    for (int page = 0; !result && page >= 0; TavGetImgFilePage(&page)) {
        reading->page = page;
        StartReadingBar(&reading->bar, options->engine);
        int zoneSkipped = 0;
        result = ReadPage(options, textModel, &reading->loaded, &zoneSkipped);
        if (zoneSkipped) WarnOfSkippedZones(options->page, page);
        const int passedOver = result == TAV_WARN_NO_TEXT || result == TAV_WARN_NO_ZONES;
        if (result == TAV_OK || passedOver) EndReadingBar(reading);
        if (result == TAV_OK && ++reading->withText == 1 && page > 0) WarnOfPagesPassedOver(options->page, 0, page - 1);
        if (passedOver && reading->withText > 0) WarnOfPagesPassedOver(options->page, page, page);
        if (passedOver) result = TAV_OK;
    }
    return result || reading->withText ? result : TAV_WARN_NO_TEXT;
}

/* Whether the reading failed; a page of a file of several is named. */
static int FailedPage(tagTAVERR result, const char* path, const PageReading* reading) {
    if (result == TAV_OK || result == TAV_WARN_NO_TEXT) return FailedReading(result, path);
    char text[512] = "";
    int value = 0;
    const tagTAVERR recorded = TavGetLastError(&value, text, sizeof text - 1);
    int count = 0;
    const int severalPages = ImfGetPageCount(path, &count) == TAV_OK && count > 1;
    TavSetError(recorded, value, text); /* the count is no part of the answer */
    /* --dpi relabels a page once it is loaded, so it cannot help a page that the loading refused for its size. */
    const int refusedForSize = result == TAV_ERR_IMG_TOO_LARGE && !reading->loaded;
    char where[4096];
    snprintf(where, sizeof where, "%s, page %d", path, reading->page + 1);
    if (refusedForSize) return FailedWith(result, severalPages ? where : path, "");
    return severalPages ? Failed(result, where) : FailedReading(result, path);
}

/* Whether the document is a file that is there already, also through a link. An open descriptor is written on. */
static int IsExistingFile(const char* document) {
    struct stat status;
    return DescriptorNamedBy(document) < 0 && stat(document, &status) == 0 && S_ISREG(status.st_mode);
}

/* Makes an empty file beside the document, whose name has ".partial" before the extension, "out.partial.txt", or a
 * number after it when that is taken, "out.partial-2.txt", into `name` of kPathSize. It may be read by no one whom the
 * document keeps out, since it holds the same text. Gives 0, with errno saying why, when none can be made. */
static int MakePartialFile(const char* document, char* name) {
    enum { kMostTries = 100 };
    struct stat status;
    if (stat(document, &status) != 0) return 0;
    const mode_t documentMode = status.st_mode & 0666;
    const size_t folder = FolderLength(document);
    const char* dot = strrchr(document + folder, '.');
    const size_t stem = dot && dot != document + folder ? (size_t)(dot - document) : strlen(document);
    for (int number = 1; number <= kMostTries; ++number) {
        char suffix[32] = ".partial";
        if (number > 1) snprintf(suffix, sizeof suffix, ".partial-%d", number);
        if (strlen(document) + strlen(suffix) >= kPathSize) {
            errno = ENAMETOOLONG;
            return 0;
        }
        snprintf(name, kPathSize, "%.*s%s%s", (int)stem, document, suffix, document + stem);
        const int file = open(name, O_WRONLY | O_CREAT | O_EXCL, documentMode);
        if (file >= 0) {
            close(file);
            return 1;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

/* Keeps the folder of the text model in folderToRemove when it is a folder of this run alone: the one that the library
 * makes beside the user's usual temporary folder, "tav-UID" of TMPDIR or /tmp, when someone else holds that one. A
 * folder that TEMP or TMP names, and the usual one, are shared with other runs, and stay. Gives whether it is. */
static int KeepFolderOfTheRun(const char* model) {
    const char* temp = getenv("TEMP");
    const char* tmp = getenv("TMP");
    if ((temp && *temp) || (tmp && *tmp)) return 0;
    const char* system = getenv("TMPDIR");
    if (!system || !*system) system = "/tmp";
    const char* separator = system[strlen(system) - 1] == '/' ? "" : "/";
    char ownPrefix[kPathSize];
    snprintf(ownPrefix, sizeof ownPrefix, "%s%stav-%ld-", system, separator, (long)geteuid());
    const size_t prefixLength = strlen(ownPrefix), folderLength = FolderLength(model);
    enum { kUniqueLetters = 6 }; /* that make the folder's name one that nobody can foresee */
    if (strncmp(model, ownPrefix, prefixLength) != 0 || folderLength != prefixLength + kUniqueLetters + 1) return 0;
    memcpy(folderToRemove, model, folderLength - 1);
    folderToRemove[folderLength - 1] = '\0';
    struct stat folder;
    return lstat(folderToRemove, &folder) == 0 && S_ISDIR(folder.st_mode) && folder.st_uid == geteuid();
}

/* After a page that failed, converts the pages read before it, as the library's page drivers do, for the work done:
 * into the document when there is none yet, else into a file beside it. A document that is there already stays whole,
 * since a user who reads a file again expects no less than before. */
static void KeepPagesRead(const char* textModel, const Options* options, const PageReading* reading) {
    const char* document = options->document;
    char partial[kPathSize];
    const int failedPage = reading->page + 1;
    const int beside = IsExistingFile(document);
    if (beside && !MakePartialFile(document, partial)) {
        fprintf(stderr, "tavocr: %s is kept as it was; the pages before page %d cannot be written beside it: %s\n",
                document, failedPage, strerror(errno));
        return;
    }
    const char* written = beside ? partial : document;
    if (Failed(TavConvert2Doc(textModel, written), beside ? partial : options->documentName)) {
        if (beside) remove(partial);
    } else if (beside) {
        fprintf(stderr, "tavocr: %s is kept as it was; %s holds the text of the pages before page %d\n", document,
                partial, failedPage);
    } else {
        fprintf(stderr, "tavocr: %s holds the text of the pages before page %d\n", options->documentName, failedPage);
    }
}

/* Whether the library has loaded the module of a row of its module table. */
static int IsModuleLoaded(int row) {
    TAV_MODULE_INFO* table = NULL;
    int count = 0;
    return TavGetModulesInfo(&table, &count) == TAV_OK && row < count && table[row].version > 0;
}

/* A module that is not shipped may be installed beside the library; it is asked for once the library has started. */
static int LacksEngineModule(const Options* options) {
    if (options->engine != RM_BRAILLE || IsModuleLoaded(TAV_MODULE_BRAILLE)) return 0;
    char home[kPathSize] = "";
    TavGetHomePath(home, sizeof home);
    fprintf(stderr, "tavocr: %d: Braille needs a module that is not shipped, BRAIL.DLL, in %s; see --help\n",
            options->engine, home);
    return 1;
}

/* Without --engine the library chooses, which is the vote of three when its engines are installed. A tree that lacks
 * one of them is read as with --engine 13, so that both ways give the one answer that names the missing module. */
static int EngineToUse(const Options* options) {
    if (options->engine) return options->engine;
    const int voters[] = {TAV_MODULE_CORE, TAV_MODULE_KUMBO, TAV_MODULE_KELVEX};
    for (size_t index = 0; index < sizeof voters / sizeof *voters; ++index) {
        if (!IsModuleLoaded(voters[index])) return RM_VOTE_3;
    }
    return 0;
}

/* ---- Passwords ---- */

/* The encryption level of a PDF file that opens only with a password. */
enum { kLockedByPassword = 2 };

/* Whether `result` is the refusal of a PDF file that a password locks, which is then said in the terms of tavocr:
 * the library's words name the call that gives the password. */
static int FailedForPassword(tagTAVERR result, const Options* options) {
    if (result != TAV_ERR_IMF_OPEN) return 0;
    char text[512] = "";
    int value = 0, level = 0;
    const tagTAVERR recorded = TavGetLastError(&value, text, sizeof text - 1);
    const int locked = ImfGetPDFEncLevel(options->page, &level) == TAV_OK && level == kLockedByPassword;
    TavSetError(recorded, value, text); /* the level is no part of the answer */
    if (!locked) return 0;
    ClearProgress();
    if (options->passwordFile) {
        fprintf(stderr, "tavocr: %s: the PDF file is locked by a password, which that of %s does not open (error %d)\n",
                options->page, options->passwordFile, (int)result);
    } else {
        fprintf(stderr, "tavocr: %s: the PDF file is locked by a password; give it with --password-file (error %d)\n",
                options->page, (int)result);
    }
    return 1;
}

/* What the open file `file` of this mode is, where it is no plain file, in the words of the library's refusals. */
static const char* KindOfNoFile(int file, mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) {
        /* The system names a pipe without a name, such as the shell's <(...), "pipe:[INODE]". */
        char link[32], target[16] = "";
        snprintf(link, sizeof link, "/proc/self/fd/%d", file);
        return readlink(link, target, sizeof target) > 5 && strncmp(target, "pipe:", 5) == 0 ? "a pipe"
                                                                                            : "a named pipe";
    }
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return NULL;
}

/* The longest password that ImfSetPas takes. */
enum { kLongestPassword = 511 };

/* Reads the first line of the options' password file into `password`, without its line end ("\n" or "\r\n"). Gives
 * why that failed, after the file's name, or NULL. */
static const char* ReadPasswordLine(const Options* options, char password[kLongestPassword + 1]) {
    static char why[64];
    /* A named pipe would wait for a writer, and a terminal would become the program's own. */
    const int file = open(options->passwordFile, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        const char* unreadable = WhyUnreadable(options->passwordFile);
        snprintf(why, sizeof why, ": %s", unreadable ? unreadable : strerror(errno));
        return why;
    }
    struct stat status;
    const int stated = fstat(file, &status) == 0;
    const char* kind = stated ? KindOfNoFile(file, status.st_mode) : NULL;
    if (!stated || kind) {
        if (stated) snprintf(why, sizeof why, " is no file but %s", kind);
        if (!stated) snprintf(why, sizeof why, ": %s", strerror(errno));
        close(file);
        return why;
    }
    size_t length = 0;
    ssize_t got = 0;
    while (length <= kLongestPassword && !memchr(password, '\n', length) &&
           (got = read(file, password + length, kLongestPassword + 1 - length)) > 0) {
        length += (size_t)got;
    }
    const int cause = errno;
    close(file);
    if (got < 0) {
        snprintf(why, sizeof why, ": %s", strerror(cause));
        return why;
    }
    const char* end = memchr(password, '\n', length);
    if (!end && length > kLongestPassword) return ": the first line is longer than the 511 characters of a password";
    length = end ? (size_t)(end - password) : length;
    if (length > 0 && password[length - 1] == '\r') --length;
    password[length] = '\0';
    return NULL;
}

/* Gives the thread the password in the first line of the options' password file. Gives whether that failed, which is
 * then said. */
static int FailedGivingPassword(const Options* options) {
    char password[kLongestPassword + 1] = "";
    const char* why = ReadPasswordLine(options, password);
    if (why) {
        fprintf(stderr, "tavocr: %s%s\n", options->passwordFile, why);
        explicit_bzero(password, sizeof password);
        return 1;
    }
    const tagTAVERR result = ImfSetPas(options->page, password);
    explicit_bzero(password, sizeof password);
    return FailedForPassword(result, options) || FailedReading(result, options->page);
}

/* The exit status of a run that failed with `result`. A language whose model is not installed, which the first page
 * finds, is refused as an engine whose module is not: the command line must change. */
static int FailureStatus(tagTAVERR result) { return result == TAV_ERR_SPELL_LANGUAGE ? kExitUsage : EXIT_FAILURE; }

static int Convert(const Options* given) {
    Options withEngine = *given;
    withEngine.engine = EngineToUse(given);
    Options* options = &withEngine;
    if (ReplacesInput(options)) return kExitUsage;
    if (LacksEngineModule(options)) return kExitUsage;
    if (options->settings && FailedReading(TavLoadSettings(options->settings), options->settings)) return EXIT_FAILURE;
    if (options->hasLanguages) {
        const tagTAVERR set = TavSetLanguages(options->languages);
        if (Failed(set, options->page)) return FailureStatus(set);
    }
    if (options->passwordFile && FailedGivingPassword(options)) return EXIT_FAILURE;
    /* A folder, say, has no extension that could name a format: the cause comes first. */
    const char* unwritable = WhyUnwritable(options->document);
    if (!unwritable) unwritable = OpenNamedPipe(options);
    if (unwritable) {
        fprintf(stderr, "tavocr: %s: %s\n", options->documentName, unwritable);
        return EXIT_FAILURE;
    }
    const int chosen = ChooseFormat(options);
    if (chosen != EXIT_SUCCESS) return chosen;
    PageReading reading = {0};
    TavSetCallback2(OnProgress, &reading);

    char textModel[kPathSize];
    HoldInterruptions(1);
    const tagTAVERR made = TavGetTmpFileName(NULL, "ocr", ".atm", textModel, sizeof textModel);
    if (!made) {
        strcpy(modelToRemove, textModel);
        modelKnown = 1;
        folderKnown = KeepFolderOfTheRun(textModel);
    }
    HoldInterruptions(0);
    if (Failed(made, "a temporary file")) return EXIT_FAILURE;
    const tagTAVERR read = ReadPages(options, textModel, &reading);
    reading.pageCount = 0; /* the document is written as a whole */
    int failed = FailedForPassword(read, options) || FailedPage(read, options->page, &reading);
    /* A document shown on the terminal of the progress line would begin on it. */
    ClearProgress();
    reading.silent = MayShowOnTerminal(options->document);
    if (!failed) {
        failed = Failed(TavConvert2Doc(textModel, options->document), options->documentName);
    } else if (!interruption && read != TAV_WARN_NO_TEXT && reading.withText > 0) {
        KeepPagesRead(textModel, options, &reading);
    }
    remove(textModel);
    modelKnown = 0; /* after the removal, so that a signal meanwhile still finds the model */
    ClearProgress();
    return failed ? FailureStatus(read) : EXIT_SUCCESS;
}

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    /* A write beyond the limit on the size of a file fails, and is reported, rather than ending the run. */
    struct sigaction onSizeLimit;
    memset(&onSizeLimit, 0, sizeof onSizeLimit);
    onSizeLimit.sa_handler = NoteSizeLimit;
    sigemptyset(&onSizeLimit.sa_mask);
    sigaction(SIGXFSZ, &onSizeLimit, NULL);
    CatchInterruptions();
    atexit(EndIfInterrupted);
    /* The threads that the library starts here would otherwise take a signal while this one holds it back. */
    HoldInterruptions(1);
    const tagTAVERR started = TavInit(0);
    HoldInterruptions(0);
    if (started != API_INIT_WARN && Failed(started, "libtavapi.so")) return EXIT_FAILURE;
    const int status = options.listFormats ? ListFormats() : Convert(&options);
    TavQuit();
    folderKnown = 0;
    return status;
}

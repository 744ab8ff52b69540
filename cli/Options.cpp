/*
 * Turns the argument list into a TOptions in two stages. First each argument is matched against a
 * table of rules, whose functions fill in one field apiece; then the finished set is checked for
 * options that do not go together and for output paths that cannot be written. The second stage
 * needs the whole line read, since options may come in any order. Errors leave as exceptions, and
 * the first one found ends the reading. A request for help or the version skips the second stage,
 * so its TOptions may hold combinations that would otherwise be refused.
 */
#include "cli/Options.h"

#include "cli/Jobs.h"
#include "cli/Output.h"
#include "files/SystemFile.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>

const char* UsageText() {
    // One literal joined from many, so the pointer stays valid for the whole run. The defaults and
    // limits it names are plain text: a change to them in TOptions or in the rules below has to be
    // repeated here.
    return "Usage: quintape-run [OPTION]... FILE|FOLDER...\n"
           "       quintape-run --state S [--tape TEXT | --cells A,B,C] [OPTION]... FILE\n"
           "Check Quintape programs against the *tape: and *result: lines of their\n"
           "comments, or run one program on one tape, exactly as the Quintape window\n"
           "reads and runs it.\n"
           "\n"
           "Check (no --state): every *tape: line of each FILE is run from the state its\n"
           "*state: line names and its halted tape compared, cell by cell, with the\n"
           "*result: line after it. A folder stands for its .txt files (any case of\n"
           ".txt), its subfolders' included, sorted by path.\n"
           "\n"
           "Run:\n"
           "  --state S        the initial state\n"
           "  --tape TEXT      the initial tape, one symbol a character\n"
           "  --cells A,B,C    the initial tape, symbols of any length separated by commas\n"
           "                   (B is a blank); without --tape and --cells the tape is empty\n"
           "  --trace          print every step, and the tape around the head\n"
           "  --picture FILE   draw the end of the run as the window shows it (.png or .svg)\n"
           "  --animation FILE draw the run as an animated GIF, a frame a step\n"
           "  --every K        with --animation, a frame every K steps (and the last)\n"
           "  --max-frames N   with --animation, at most N frames (default 10000)\n"
           "  --delay MS       with --animation, the time between frames, at least 10\n"
           "                   (default 200)\n"
           "\n"
           "Both:\n"
           "  --max-steps N    end a run that has not halted after N steps\n"
           "                   (default 10000000)\n"
           "  --format F       text (default), json, junit, gradescope, csv or tap\n"
           "  --output FILE    write the report to FILE (whole, or not at all)\n"
           "  -j, --jobs N     check N files at once (default: the number of cores)\n"
           "\n"
           "Grading (no --state):\n"
           "  --tests FILE     the teacher's tests (see the manual) instead of each\n"
           "                   file's *tape: lines\n"
           "  --reference FILE the expected results are what the program in FILE gives\n"
           "  --random N       with --reference, N more tapes, shortest first\n"
           "  --seed S         the seed of the random tapes (default 1)\n"
           "  --alphabet SYMS  their symbols, one a character or separated by commas\n"
           "                   (default: the symbols of the tests' tapes)\n"
           "  --random-length N  the longest random tape (default 20)\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Exit status: 0 when every tape passes or the run halts; 1 when a check fails,\n"
           "a file is missing or unreadable, or the run does not halt; 2 for a usage\n"
           "error; 3 when an output cannot be written; 130 (143) when interrupted by\n"
           "Ctrl+C (SIGTERM).\n";
}

namespace {

// Reads a decimal number of at least Least. Text that is empty, has other characters in it or does
// not fit 64 bits clears ok and is refused in the same way as a number that is too small. With
// Least 2, "1", "2x" and "" throw, and "2" is returned. There is no upper limit here; callers that
// store an int cap the result themselves.
std::int64_t Count(const QString& Option, const QString& Value, std::int64_t Least) {
    bool ok = false;
    const qlonglong n = Value.toLongLong(&ok);
    if (!ok || n < Least)
        throw TUsageError(QStringLiteral("%1 wants a whole number of at least %2, not '%3'")
                              .arg(Option)
                              .arg(Least)
                              .arg(Value));
    return n;
}

// The names match exactly, so "JSON" is refused. A new format needs its name in the message at the
// end as well as a case here.
TReportFormat FormatNamed(const QString& Name) {
    if (Name == QStringLiteral("text"))
        return TReportFormat::Text;
    if (Name == QStringLiteral("json"))
        return TReportFormat::Json;
    if (Name == QStringLiteral("junit"))
        return TReportFormat::Junit;
    if (Name == QStringLiteral("gradescope"))
        return TReportFormat::Gradescope;
    if (Name == QStringLiteral("csv"))
        return TReportFormat::Csv;
    if (Name == QStringLiteral("tap"))
        return TReportFormat::Tap;
    throw TUsageError(
        QStringLiteral("unknown format '%1' (text, json, junit, gradescope, csv or tap)").arg(Name));
}

// One option of the command line and how it is taken.
struct TOptionRule {
    // When false, a value joined by "=" is an error and Apply gets an empty Value.
    bool TakesValue;
    // Name is the spelling the user typed, -j or --jobs, so that an error from Count names the
    // option as it was given.
    std::function<void(TOptions&, const QString& Name, const QString& Value)> Apply;
};

const std::map<QString, TOptionRule>& OptionRules() {
    using O = TOptions;
    using S = const QString&;
    // Built on the first call and shared by later ones. Applying a rule overwrites its field, so
    // of an option given twice the last value stands. Values that end in an int are capped while
    // still 64 bits wide and narrowed afterwards, so a huge number becomes the cap instead of
    // wrapping round: -j 1000 gives 256 jobs.
    static const std::map<QString, TOptionRule> rules = {
        {"--help", {false, [](O& o, S, S) { o.Help = true; }}},
        {"-h", {false, [](O& o, S, S) { o.Help = true; }}},
        {"--version", {false, [](O& o, S, S) { o.Version = true; }}},
        {"--trace", {false, [](O& o, S, S) { o.Trace = true; }}},
        {"--state", {true, [](O& o, S, S v) { o.State = v; }}},
        {"--tape", {true, [](O& o, S, S v) { o.Tape = v; }}},
        {"--cells", {true, [](O& o, S, S v) { o.Cells = v; }}},
        {"--picture", {true, [](O& o, S, S v) { o.Picture = v; }}},
        {"--animation", {true, [](O& o, S, S v) { o.Animation = v; }}},
        {"--output", {true, [](O& o, S, S v) { o.Output = v; }}},
        {"--max-steps", {true, [](O& o, S n, S v) { o.MaxSteps = Count(n, v, 0); }}},
        {"--every", {true, [](O& o, S n, S v) { o.Every = Count(n, v, 1); }}},
        {"--max-frames", {true, [](O& o, S n, S v) { o.MaxFrames = Count(n, v, 2); }}},
        {"--delay",
         {true,
          [](O& o, S n, S v) {
              // A delay below 10 is refused, but one above the cap is quietly lowered: 700000
              // becomes 655350.
              o.DelayMs = static_cast<int>(std::min<std::int64_t>(Count(n, v, 10), 655350));
          }}},
        {"--format", {true, [](O& o, S, S v) { o.Format = FormatNamed(v); }}},
        {"--tests", {true, [](O& o, S, S v) { o.Tests = v; }}},
        {"--reference", {true, [](O& o, S, S v) { o.Reference = v; }}},
        {"--alphabet", {true, [](O& o, S, S v) { o.Alphabet = v; }}},
        {"--random",
         {true, [](O& o, S n, S v) { o.Random = static_cast<int>(std::min<std::int64_t>(Count(n, v, 1), 1'000'000)); }}},
        {"--seed",
         {true, [](O& o, S n, S v) { o.Seed = static_cast<std::uint64_t>(Count(n, v, 0)); }}},
        {"--random-length",
         {true,
          [](O& o, S n, S v) {
              // Capped at the machine's own limit on tape cells, so a random tape is never asked
              // to be longer than that. Zero is allowed.
              o.RandomLength = static_cast<int>(std::min<std::int64_t>(Count(n, v, 0), TMachine::MaxTapeCells));
          }}},
        {"-j", {true, [](O& o, S n, S v) { o.Jobs = static_cast<int>(std::min<std::int64_t>(Count(n, v, 1), 256)); }}},
        {"--jobs", {true, [](O& o, S n, S v) { o.Jobs = static_cast<int>(std::min<std::int64_t>(Count(n, v, 1), 256)); }}},
    };
    return rules;
}

// Options and their values, and the paths among them.
TOptions ReadArguments(const QStringList& Arguments) {
    // Starts from the defaults in TOptions; fields that no argument names keep them.
    TOptions options;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < Arguments.size(); ++i) {
        QString argument = Arguments[i];
        // A lone "-" counts as a path, and after "--" so does everything else, which lets a file
        // name begin with a dash.
        if (optionsEnd || !argument.startsWith(u'-') || argument == u'-') {
            options.Paths << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnd = true;
            continue;
        }
        // Stays unset when no value is joined to the option. That differs from an empty one:
        // "--tape=" gives an empty tape, while "--tape" takes the next argument.
        std::optional<QString> inlineValue;
        // -j4 as well as -j 4, as make takes it.
        if (argument.startsWith(QStringLiteral("-j")) && argument.size() > 2) {
            inlineValue = argument.mid(2);
            argument = QStringLiteral("-j");
        }
        // Splits at the first "=" only, so "--tape=a=b" gives the value "a=b". Short options are
        // not split: "-h=1" is looked up whole and found unknown.
        if (const qsizetype equals = argument.indexOf(u'=');
            argument.startsWith(QStringLiteral("--")) && equals > 0) {
            inlineValue = argument.mid(equals + 1);
            argument = argument.left(equals);
        }
        const auto rule = OptionRules().find(argument);
        if (rule == OptionRules().end())
            throw TUsageError(QStringLiteral("unknown option %1").arg(argument));
        QString value;
        if (!rule->second.TakesValue && inlineValue)
            throw TUsageError(QStringLiteral("%1 takes no value").arg(argument));
        // The next argument is taken as the value even if it begins with a dash, so "--state
        // --trace" names a state "--trace". Advancing i keeps the loop from reading the value
        // again as a path or an option.
        if (rule->second.TakesValue) {
            if (!inlineValue && i + 1 >= Arguments.size())
                throw TUsageError(QStringLiteral("%1 wants a value").arg(argument));
            value = inlineValue ? *inlineValue : Arguments[++i];
        }
        rule->second.Apply(options, argument, value);
    }
    return options;
}

// Tests whether an option was given, not whether its text is empty: "--state=" already makes this
// a run. The order decides which message a line with several mistakes gets.
void CheckCombination(const TOptions& Options) {
    const bool run = Options.IsRun();
    if (Options.Paths.isEmpty())
        throw TUsageError(QStringLiteral("no program file given"));
    if (!run && (Options.Tape || Options.Cells))
        throw TUsageError(QStringLiteral("--tape and --cells need --state"));
    if (Options.Tape && Options.Cells)
        throw TUsageError(QStringLiteral("give the tape by --tape or by --cells, not both"));
    if (!run && (Options.Trace || Options.Picture || Options.Animation))
        throw TUsageError(QStringLiteral("--trace, --picture and --animation show a single run: "
                                         "give --state (and --tape or --cells)"));
    if (run && Options.Paths.size() != 1)
        throw TUsageError(QStringLiteral("a run takes one program file"));
    if (run && (Options.Tests || Options.Reference || Options.Random > 0))
        throw TUsageError(QStringLiteral("--tests, --reference and --random grade files; "
                                         "leave out --state"));
    // Count refuses a --random below 1 and the default is 0, so a value above 0 means the option
    // was given.
    if (Options.Random > 0 && !Options.Reference)
        throw TUsageError(QStringLiteral("--random needs --reference, whose results the "
                                         "random tapes are compared with"));
    if (run && (Options.Format == TReportFormat::Gradescope || Options.Format == TReportFormat::Csv ||
                Options.Format == TReportFormat::Tap))
        throw TUsageError(QStringLiteral("gradescope, csv and tap grade files; a run writes "
                                         "text, json or junit"));
    // Looks at the format's value, so --trace with an explicit "--format text" passes.
    if (Options.Trace && Options.Format != TReportFormat::Text)
        throw TUsageError(QStringLiteral("--trace prints text; leave out --format"));
    if (Options.Picture) {
        // Only what follows the last dot counts, in any case: "end.PNG" and "run.1.svg" are both
        // accepted.
        const QString suffix = QFileInfo(*Options.Picture).suffix().toLower();
        if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))
            throw TUsageError(QStringLiteral("--picture writes .png or .svg files, not '%1'")
                                  .arg(ShownPath(*Options.Picture)));
    }
    if (Options.Animation &&
        QFileInfo(*Options.Animation).suffix().toLower() != QStringLiteral("gif"))
        throw TUsageError(QStringLiteral("--animation writes .gif files, not '%1'")
                              .arg(ShownPath(*Options.Animation)));
}

// Before anything runs: a run of minutes must not end in "no such folder".
void CheckOutputPaths(const TOptions& Options) {
    // Goes through pointers, so the optionals are not copied; those not given are skipped. The
    // first path with a problem is the one reported.
    for (const std::optional<QString>* path : {&Options.Picture, &Options.Animation, &Options.Output})
        if (*path)
            if (const QString problem = OutputPathProblem(**path); !problem.isEmpty())
                throw TOutputError(QStringLiteral("%1: %2").arg(ShownPath(**path), problem));
}

} // namespace

// The checks of combinations come before those of output paths, so a line that makes no sense is a
// usage error even if its folder is missing too.
TOptions ParseOptions(const QStringList& Arguments) {
    TOptions options = ReadArguments(Arguments);
    // Returns before the check for a program file, so --help works alone. An unknown option or a
    // bad value beside it has already thrown.
    if (options.Help || options.Version)
        return options;
    CheckCombination(options);
    CheckOutputPaths(options);
    // Zero can only mean that no number of jobs was given, since -j and --jobs take at least 1.
    if (options.Jobs == 0)
        options.Jobs = DefaultJobs();
    return options;
}

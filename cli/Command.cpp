/*
 * Turns the command line into one report and one exit status. RunCommand parses the arguments,
 * answers help and version itself and hands the rest to Perform, which builds a TReportTarget,
 * lets RunProgram or CheckPrograms write to its stream, and then calls Finish. A report to a file
 * takes its name in the last step, so a failed or interrupted run does not commit it. Usage and
 * output errors travel as exceptions and become exit statuses in RunCommand.
 */
#include "cli/Command.h"

#include "cli/Batch.h"
#include "cli/ConsoleText.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/SingleRun.h"
#include "files/SystemFile.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#ifndef _WIN32
#include <unistd.h>
#endif

#ifndef QUINTAPE_VERSION
// Must be a string literal, as RunCommand joins it to its neighbours by literal concatenation.
#define QUINTAPE_VERSION "1.0"
#endif

namespace {

// Where the report goes: standard output, or the --output file, which
// takes its name only once the report is whole.
class TReportTarget {
public:
    TReportTarget(const std::optional<QString>& Path, std::FILE* Out) {
        // Without a path FFile and FHandle stay null; Finish and the destructor tell the two cases
        // apart by that, and Out is left open.
        if (!Path) {
            FStream = std::make_unique<TReportStream>(Out, QStringLiteral("standard output"));
            return;
        }
        FFile = std::make_unique<TOutputFile>(*Path);
        QString error;
        if (!FFile->Open(error))
            throw TOutputError(QStringLiteral("%1: %2").arg(ShownPath(*Path), error));
        FHandle = fdopen(FFile->Descriptor(), "wb");
        if (FHandle == nullptr)
            throw TOutputError(QStringLiteral("%1: %2").arg(ShownPath(*Path), SystemError(errno)));
        // Comes after fdopen has succeeded: from then on fclose on FHandle closes the descriptor.
        FFile->Released();
        FStream = std::make_unique<TReportStream>(FHandle, *Path);
    }
    // Closes a handle that Close has not taken, as after an exception or an interrupt; nothing is
    // committed here.
    ~TReportTarget() {
        if (FHandle != nullptr)
            std::fclose(FHandle);
    }
    TReportStream& Stream() { return *FStream; }

    // The whole report written: false, with the reason, when it is not.
    bool Finish(QString& Error) {
        // The order matters: the stream is finished, then the file is synced and closed, then it
        // is committed. A failure at one step skips those after it.
        bool ok = FStream->Finish();
        Error = FStream->Error();
        if (!FFile)
            return ok;
        ok = ok && Close(Error);
        QString renameError;
        if (ok && !FFile->Commit(renameError)) {
            Error = QStringLiteral("%1: %2").arg(ShownPath(FFile->Path()), renameError);
            ok = false;
        }
        return ok;
    }

private:
    bool Close(QString& Error) {
        // Emptying FHandle first keeps the destructor from closing the same handle twice.
        std::FILE* handle = std::exchange(FHandle, nullptr);
#ifndef _WIN32
        // What a full disk refuses late, it refuses here.
        const bool synced = ::fsync(fileno(handle)) == 0;
        // Saved at once, because fclose below may change errno.
        const int syncError = errno;
#else
        const bool synced = true;
        const int syncError = 0;
#endif
        const bool closed = std::fclose(handle) == 0;
        if (synced && closed)
            return true;
        // When both calls failed, the sync error is reported, as the earlier of the two.
        Error = QStringLiteral("%1: %2").arg(ShownPath(FFile->Path()),
                                             SystemError(synced ? errno : syncError));
        return false;
    }

    std::unique_ptr<TReportStream> FStream;
    std::unique_ptr<TOutputFile> FFile;
    std::FILE* FHandle = nullptr;
};

int Perform(const TOptions& Options, std::FILE* Out, std::FILE* Err) {
    // Stands outside the try block: a target that cannot be opened throws TOutputError through to
    // RunCommand before any program is run.
    TReportTarget target(Options.Output, Out);
    int status = ExitPassed;
    try {
        status = Options.IsRun() ? RunProgram(Options, target.Stream(), Err)
                                 : CheckPrograms(Options, target.Stream(), Err);
    } catch (const TInterrupted&) {
        WriteText(Err, QStringLiteral("quintape-run: interrupted\n"));
        status = InterruptedStatus(InterruptSignal());
    }
    // An interrupted report to a file is no report: the file keeps what it
    // held. On standard output it has been ended well-formed.
    if (InterruptSignal() != 0 && Options.Output)
        return status;
    QString error;
    if (!target.Finish(error)) {
        WriteText(Err, QStringLiteral("quintape-run: cannot write the report: %1\n").arg(error));
        return ExitOutput;
    }
    return status;
}

} // namespace

int RunCommand(const QStringList& Arguments, std::FILE* Out, std::FILE* Err) {
    try {
        const TOptions options = ParseOptions(Arguments);
        if (options.Help || options.Version) {
            TReportStream stream(Out, QStringLiteral("standard output"));
            stream.Write(std::string_view(
                options.Help ? UsageText() : "quintape-run (Quintape) " QUINTAPE_VERSION "\n"));
            if (!stream.Finish()) {
                WriteText(Err, QStringLiteral("quintape-run: %1\n").arg(stream.Error()));
                return ExitOutput;
            }
            return ExitPassed;
        }
        return Perform(options, Out, Err);
    } catch (const TUsageError& error) {
        WriteText(Err, QStringLiteral("quintape-run: %1\nTry 'quintape-run --help' for more.\n")
                           .arg(error.Text));
        return ExitUsage;
    } catch (const TOutputError& error) {
        WriteText(Err, QStringLiteral("quintape-run: %1\n").arg(error.Text));
        return ExitOutput;
    }
}

#include "AutomationRun.h"

#include "filewriter.h"
#include "AutomationFiles.h"
#include "ProgramFolder.h"
#include "Qelkryptaus.h"
#include "TextParsing.h"
#include "textfile.h"

#include <cerrno>
#include <cstdio>

AutomationRunner::AutomationRunner(AutomationTransport& transport, CSVTiedosto& callTable, int& jobRunning,
                                   int& pass2Pending, CSVTiedosto& log)
    : transport_(transport), callTable_(callTable), jobRunning_(jobRunning), pass2Pending_(pass2Pending), log_(log)
{
}

bool AutomationRunner::Logging() const
{
    return recordCalls && transport_.fileCallNumber == 0 && !logFolder.empty();
}

void AutomationRunner::LogMemo(const char* prefix, int& counter, bool firstFree)
{
    if (!Logging())
        return;
    if (firstFree)
        counter = automationlog::FirstFreeNumber(logFolder, prefix);
    automationlog::WriteLogFile(log_, counter, prefix, logFolder, memo, automationlog::TimeText());
}

void AutomationRunner::LoadCall(int& counter, bool firstFree)
{
    if (Logging()) {
        callTable_.LoadFromStrings(memo);
        LogMemo("LastCall", counter, firstFree);
    } else {
        callTable_.LoadFromStrings(std::move(memo));
        memo.clear();
    }
}

void AutomationRunner::TakeFirstCall(std::vector<std::string> call)
{
    firstCall_ = std::move(call);
    firstCallTaken_ = true;
}

std::vector<int> AutomationRunner::JobCodes(const std::vector<std::string>& call) const
{
    std::vector<int> codes;
    // The rows of group 21 as the group file reads them (below the group's
    // last header, up to the next header), found in the lines themselves:
    // no copy of a call of millions of lines. An enciphered text is read
    // as the group file deciphers it.
    const std::vector<std::string>* lines = &call;
    CSVTiedosto deciphered;
    if (!call.empty() && Qelkryptaus::IsHeader(call.front())) {
        deciphered.LoadFromStrings(call);
        lines = &deciphered.Lines();
    }
    std::size_t first = lines->size();
    for (std::size_t i = 0; i < lines->size(); ++i) {
        int group = 0;
        if (CSVTiedosto::ParseHeader((*lines)[i], group) && group == 21)
            first = i + 1;
    }
    std::string value;
    for (std::size_t i = first; i < lines->size(); ++i) {
        int group = 0;
        if (CSVTiedosto::ParseHeader((*lines)[i], group))
            break;
        int code = 0;
        automation::ReadJobRow((*lines)[i], code, value);
        codes.push_back(renumber ? renumber(code) : code);
    }
    return codes;
}

bool AutomationRunner::StartWithFirstCall()
{
    memo.clear();
    if (firstCallTaken_) {
        memo = std::move(firstCall_);
        firstCall_.clear();
        firstCallTaken_ = false;
    } else {
        transport_.ReadAutomationCall(memo);
    }
    const bool hadLines = memo.size() > 4;
    bool accepted = false;
    if (automation::IsAutomationCall(memo)) {
        accepted = true;
        LoadCall(lastCallCounter, true);
        memo.assign(1, automation::StatusStarted);
        if (transport_.SendAutomationAnswer(memo, 1) != 0)
            lastError = transport_.lastError;
        LogMemo("LastAnswer", lastAnswerCounter, true);
        if (memoChanged)
            memoChanged();
        RunAutomationCall(1, 1);
        if (closed)
            return true;
    } else {
        // No call: a call file is answered with what is wrong with it (the
        // caller waits for that answer), anything else is dropped.
        AnswerNotACall(automation::CallProblem(memo));
    }
    if (hadLines && Logging()) {
        memo.assign({"VELTRANO automation started with Clipboard commands", automationlog::TimeText()});
        const int n = automationlog::FirstFreeNumber(logFolder, "AutoStartup");
        textfile::writeLinesAtomic(textfile::join(logFolder, "AutoStartup" + std::to_string(n) + ".txt"), memo);
    }
    memo.clear();
    if (memoChanged)
        memoChanged();
    return accepted;
}

bool AutomationRunner::PollOnce(int instanceNumber)
{
    memo.clear();
    transport_.ReadAutomationCall(memo);
    const bool handshake = assistantHandshake && *assistantHandshake == 1;
    bool accepted = false;
    if (automation::IsPolledCall(memo, handshake, instanceNumber)) {
        accepted = true;
        LoadCall(lastCallCounter, false);
        if (answerStartedOnPoll) {
            memo.assign(1, automation::StatusStarted);
            if (transport_.SendAutomationAnswer(memo, 1) != 0)
                lastError = transport_.lastError;
        }
        LogMemo("LastAnswer", lastAnswerCounter, false);
        if (pollAccepted)
            pollAccepted();
        RunAutomationCall(1, 1);
        if (closed)
            return true;
    } else {
        AnswerNotACall(automation::PolledCallProblem(memo, handshake, instanceNumber));
    }
    memo.clear();
    if (memoChanged)
        memoChanged();
    return accepted;
}

void AutomationRunner::AnswerNotACall(const std::string& problem)
{
    if (transport_.fileCallNumber < 1 || !transport_.HoldsCall()) {
        transport_.FinishCall();
        return;
    }
    const std::string why = transport_.callTextProblem.empty() ? problem : transport_.callTextProblem;
    memo = automation::NotACallAnswer(transport_.HeldCallName(), why);
    // A call file that could not even be read is told here as well: where
    // its answer cannot be written either, the caller learns it only so.
    if (transport_.callNotRead)
        std::fprintf(stderr, "Veltrano: the automation call %s is not a call that can be run: %s\n",
                     transport_.HeldCallName().c_str(), why.c_str());
    Send(0);
}

AutomationRunner::Answer AutomationRunner::MakeAnswer(const std::vector<std::string>& call,
                                                      automation::AnswerForm form, const std::string& mark)
{
    std::string text;
    if (!automation::AnswerText(call, form, mark, text, answerStoppable_)) {
        // A request to end stopped it: no answer is sent as if the call
        // were done, and the call stays.
        answerStopped_ = true;
        return nullptr;
    }
    return std::make_shared<const std::string>(std::move(text));
}

AutomationRunner::Answer AutomationRunner::BuiltAnswer(automation::AnswerForm form, const std::string& mark)
{
    Answer& answer = built_[form == automation::AnswerForm::Full ? 0 : 1];
    if (!answer)
        answer = MakeAnswer(callTable_.Lines(), form, mark);
    return answer;
}

void AutomationRunner::ForgetAnswers()
{
    built_[0].reset();
    built_[1].reset();
}

void AutomationRunner::SendAnswer(automation::AnswerForm form, int pass, int answerCode, const std::string& saveAs,
                                  bool withBody, bool merge)
{
    automationfiles::WriteTarget target;
    if (!saveAs.empty()) {
        std::vector<std::string> dataFolders;
        if (!logFolder.empty())
            dataFolders.push_back(logFolder);
        target = automationfiles::ResolveWriteTarget(transport_.programFolder, saveAs, dataFolders);
        if (target.code != automationfiles::TargetAccepted) {
            const int job = pass == 1 ? 503 : 1503;
            callTable_.AddRow(automation::JobErrorGroup, std::to_string(job) + "\t=" + target.message);
            ForgetAnswers();
            lastError = target.message;
        }
    }
    const std::vector<std::string>* body = withBody && answerBody ? answerBody() : nullptr;
    const bool bodyAnswer = body && body->size() >= 11;
    const std::string mark = automation::AnswerMark(pass, answerCode);
    // An answer body is the answer the caller asked for, whole: no worker
    // copy's rows are merged into it.
    const bool mergeNow = merge && mergeAnswer && !bodyAnswer && (!merging || merging());
    const bool saving = !saveAs.empty() && target.code == automationfiles::TargetAccepted;
    // This job's answer replaces the one pending.
    deferred_ = false;
    callTable_.EndRecord();
    if (bodyAnswer) {
        pending_ = std::make_shared<const std::string>(
            automation::JoinLines(automation::BuildAnswer(callTable_.Lines(), form, body, mark)));
    } else if (mergeNow) {
        // The merge reads the answer's lines.
        std::vector<std::string> merged = mergeAnswer(automation::BuildAnswer(callTable_.Lines(), form, nullptr, mark),
                                                      form == automation::AnswerForm::Compact);
        if (merged.empty()) {
            // The merge was stopped by a request to end: no answer is sent
            // as if the call were done, and the call stays.
            pending_.reset();
            answerStopped_ = true;
            return;
        }
        pending_ = std::make_shared<const std::string>(automation::JoinLines(merged));
    } else if (saving || Logging()) {
        pending_ = BuiltAnswer(form, mark);
        if (!pending_)
            return;
    } else {
        // Nothing needs the answer now: it is made once, when it is sent,
        // of the call as it stands at this job. The jobs that run before
        // then may change the call: the call table's record of their
        // changes gives back the call as it stood here, so that a long list
        // of answer jobs and other jobs costs one answer, and a call stopped
        // before a later answer job is answered as this job left it.
        pending_.reset();
        deferred_ = true;
        deferredForm_ = form;
        deferredMark_ = mark;
        callTable_.BeginRecord();
        return;
    }
    if (Logging())
        automationlog::WriteLogText(log_, lastAnswerCounter, "LastAnswer", logFolder, *pending_,
                                    automationlog::TimeText());
    if (saving && textfile::writeAtomic(target.path, *pending_, textfile::Flush::ToDisk, filewriter::Guard::Named) != 0) {
        // The caller asked for a copy it will not find: the answer says why.
        const int error = errno;
        lastError = automationfiles::WriteFailureText(saveAs, target.path, error);
        callTable_.AddRow(automation::JobErrorGroup, std::to_string(pass == 1 ? 503 : 1503) + "\t=" + lastError);
        ForgetAnswers();
        pending_ = BuiltAnswer(form, mark);
    }
}

void AutomationRunner::RefuseEmptyName(int job, const std::string& name)
{
    if (!name.empty())
        return;
    // The answer is still sent; the copy the caller asked for is not saved.
    const std::string code = std::to_string(job);
    callTable_.AddRow(automation::JobErrorGroup,
                      code + "\t=Job " + code + ": the value \"\" is empty, so no copy of the answer is saved; job " +
                          code + " takes the name of the file the copy is saved under (503=name).");
    ForgetAnswers();
}

void AutomationRunner::BuildDeferredAnswer()
{
    if (!deferred_)
        return;
    deferred_ = false;
    // The call as it stood at the answer job: the call table itself where
    // nothing changed it since.
    const bool recorded = callTable_.ChangedSinceRecord() &&
                          callTable_.LookAtRecordedLines([this](const std::vector<std::string>& call) {
                              pending_ = MakeAnswer(call, deferredForm_, deferredMark_);
                          });
    if (!recorded)
        pending_ = BuiltAnswer(deferredForm_, deferredMark_);
    callTable_.EndRecord();
}

void AutomationRunner::SendPendingAnswer()
{
    BuildDeferredAnswer();
    if (!pending_)
        return;
    Answer answer = std::move(pending_);
    pending_.reset();
    if (!stopLine_.empty()) {
        // The answer of a call stopped before its end says so.
        std::string text = *answer;
        automation::AddErrorLine(text, stopLine_);
        answer = std::make_shared<const std::string>(std::move(text));
    }
    SendText(*answer, 0);
    // The memo shows the answer's first lines.
    memo = automation::FirstLines(*answer, MemoLinesHeld, memoLinesLeftOut);
    if (memoChanged)
        memoChanged();
    memoLinesLeftOut = 0;
}

void AutomationRunner::Send(int statusFlag)
{
    if (silent && statusFlag == 0)
        return;
    SendText(automation::JoinLines(memo), statusFlag);
}

void AutomationRunner::SendText(const std::string& text, int statusFlag)
{
    if (silent && statusFlag == 0)
        return;
    if (transport_.SendAutomationAnswerText(text, statusFlag) == 0)
        return;
    lastError = transport_.lastError;
    if (transport_.fileCallNumber >= 1 && statusFlag == 0 && answerNotWritten)
        answerNotWritten(lastError);
}

void AutomationRunner::Close(bool sendClosed)
{
    SendPendingAnswer();
    if (sendClosed) {
        memo.assign(1, automation::StatusClosed);
        Send(1);
        LogMemo("LastAnswer", lastAnswerCounter, false);
    }
    if (Logging()) {
        std::vector<std::string> lines;
        automationlog::SaveCallsAndAnswers(log_, logFolder, lines);
    }
    closed = true;
    if (closeWindow)
        closeWindow();
}

bool AutomationRunner::RunJob(int code, const std::string& value, int pass, int answerCode)
{
    if (!modelJob)
        return false;
    std::string failure;
    try {
        modelJob(code, value, pass, answerCode);
        return jobCutShort && jobCutShort();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "an error of unknown kind";
    }
    // A job that an error stopped is told as a refused job is, and the call
    // goes on to be answered.
    const std::string job = std::to_string(code);
    callTable_.AddRow(automation::JobErrorGroup,
                      job + "\t=Job " + job + " was not done: an error stopped it (" + failure + ").");
    ForgetAnswers();
    return false;
}

std::string AutomationRunner::StopLine(int row, int rows, int answerCode, int answerRow, bool during) const
{
    // The first job of the rows left, and how many there are.
    int first = 0, firstRow = 0, left = 0;
    for (int j = row; j <= rows; ++j) {
        int code = 0;
        std::string value;
        automation::ReadJobRow(callTable_.GetRow(21, j), code, value);
        if (renumber)
            code = renumber(code);
        if (code == 0)
            continue;
        if (left++ == 0) {
            first = code;
            firstRow = j;
        }
    }
    if (left == 0)
        return {};
    return automation::CallStoppedLine(first, firstRow, left, answerCode, answerRow, during && firstRow == row);
}

void AutomationRunner::RunAutomationCall(int pass, int answerCode)
{
    closed = false;
    stopLine_.clear();
    int answerJob = 0, answerRow = 0;
    ForgetAnswers();
    pending_.reset();
    deferred_ = false;
    callTable_.EndRecord();
    answerStopped_ = false;
    answerStoppable_ = true;
    const int rows = callTable_.GetRowCount(21);
    jobRunning_ = 1;
    if (runningChanged)
        runningChanged(true);
    if (modelJob)
        modelJob(0, std::string(), pass, answerCode);
    // The passes over a job list of millions of rows before its jobs run
    // ask for a request to end now and then: such a request stops the run
    // before any job, and the call stays.
    bool stopped = false;
    const auto stopAt = [&](int j) {
        if (!stopped && (j & 0xFFFF) == 0 && stopRequested && stopRequested())
            stopped = true;
        return stopped;
    };
    // A row that is not a job is told before any job runs, so that every
    // answer of the call carries it; blank rows are passed over. So are job
    // numbers that could not be renumbered as the caller may have meant.
    if (pass == 1 && rows > 0 && renumberingNotRead)
        if (const std::string why = renumberingNotRead(); !why.empty())
            callTable_.AddRow(automation::JobErrorGroup, automation::NotRenumberedLine(why));
    if (pass == 1)
        for (int j = 1; j <= rows && !stopAt(j); ++j) {
            const std::string& row = callTable_.GetRow(21, j);
            int code = 0;
            std::string value;
            if (!automation::ReadJobRow(row, code, value) && !TrimView(row).empty()) {
                const std::string text = row;  // (AddRow moves the lines)
                callTable_.AddRow(automation::JobErrorGroup, automation::JobRowRefusal(j, text));
            }
        }
    if (rows == 0 && pass == 1 && !stopped)
        SendAnswer(automation::AnswerForm::Full, pass, answerCode, "");
    std::function<int(int, int)> gate;
    if (shareJobs && !stopped) {
        std::vector<int> rawCodes;
        for (int j = 1; j <= rows; ++j) {
            int code = 0;
            std::string value;
            automation::ReadJobRow(callTable_.GetRow(21, j), code, value);
            rawCodes.push_back(code);
        }
        gate = shareJobs(rawCodes, pass);
    }
    // A request to end stops the list before row j (during: in the job of
    // row j, which was not done). The answer of the jobs that ran is still
    // sent, whole, saying which job did not run; where only empty or
    // skipped rows were left, the call is done.
    const auto stopBefore = [&](int j, bool during) {
        stopLine_ = StopLine(j, rows, answerJob, answerRow, during);
        stopped = !stopLine_.empty();
        if (answerJob == 0)
            stopLine_.clear();  // nothing is answered: the call stays
        answerStoppable_ = false;
    };
    // A request to end that stopped the making of an answer ends the list
    // too: the call stays.
    for (int j = 1; j <= rows && !closed && !stopped && !answerStopped_; ++j) {
        if (stopRequested && stopRequested()) {
            stopBefore(j, false);
            break;
        }
        int code = 0;
        std::string value;
        automation::ReadJobRow(callTable_.GetRow(21, j), code, value);
        const int rawCode = code;
        if (renumber)
            code = renumber(code);
        if (gate) {
            const int to = gate(j, rawCode);
            if (to == 0)
                continue;
            if (to != j) {
                j = to;
                if (j > rows)
                    break;
                automation::ReadJobRow(callTable_.GetRow(21, j), code, value);
            }
        }
        if (code == 0)
            continue;
        const bool answers = pass == 1 ? code >= 501 && code <= 503 : code >= 1501 && code <= 1503;
        if (answers) {
            answerJob = code;
            answerRow = j;
        } else {
            ForgetAnswers();  // the job may change the call
        }
        if (pass == 1) {
            if (code > 1000) {
                pass2Pending_ = 1;
                continue;
            }
            switch (code) {
            case 501:
                SendAnswer(automation::AnswerForm::Full, pass, answerCode, "", true, true);
                break;
            case 502:
                SendAnswer(automation::AnswerForm::Compact, pass, answerCode, "", true, true);
                break;
            case 503:
                RefuseEmptyName(503, value);
                SendAnswer(automation::AnswerForm::Compact, pass, answerCode, value, false);
                break;
            case 601:
                j = rows;
                if (startPolling)
                    startPolling();
                break;
            case 610:
                SendPendingAnswer();
                if (stopPolling)
                    stopPolling();
                if (assistantHandshake && *assistantHandshake == 1) {
                    memo.assign(1, automation::StatusWizardClosed);
                    Send(0);
                    *assistantHandshake = 0;
                }
                break;
            case 998:
                Close(true);
                break;
            case 999:
                Close(false);
                break;
            default:
                if (RunJob(code, value, pass, answerCode))
                    stopBefore(j, true);
                break;
            }
        } else {
            switch (code) {
            case 1501:
                SendAnswer(automation::AnswerForm::Full, pass, answerCode, "", true, true);
                break;
            case 1502:
                SendAnswer(automation::AnswerForm::Compact, pass, answerCode, "", true, true);
                break;
            case 1503:
                RefuseEmptyName(1503, value);
                SendAnswer(automation::AnswerForm::Compact, pass, answerCode, value, false);
                break;
            default:
                if (RunJob(code, value, pass, answerCode))
                    stopBefore(j, true);
                break;
            }
        }
    }
    if (!closed && !answerStopped_) {
        if (silent && !memoChanged) {
            // Nothing would show or send it.
            deferred_ = false;
            pending_.reset();
        }
        SendPendingAnswer();
    }
    deferred_ = false;
    callTable_.EndRecord();
    stopped = stopped || answerStopped_;
    // A call that ran to its end (or to a close job) is done, answered or
    // not; one that a request to end stopped before its answer was written
    // stays, to be sent again.
    if (!stopped)
        transport_.FinishCall();
    jobRunning_ = 0;
    if (runningChanged)
        runningChanged(false);
}

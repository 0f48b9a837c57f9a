// Running an automation call: the first call read at start-up and the job
// loop of a call held in the call table.
//
// The job loop knows the jobs that need no model: the answer jobs 501, 502
// and 503 (1501-1503 in the second pass), the poll start 601, the poll end
// 610 and the close jobs 998 and 999; any code above 1000 marks the second
// pass as pending in the first pass. The calculation, page, query and file
// jobs go to the window's model-job callback (the interpreter); without one
// they are skipped, as unknown codes are. A call whose job list is empty is answered in full, so that a
// caller that sends no jobs still gets its call back.
//
// The window is reached through callbacks; nothing here needs a window
// library, and nothing throws.
#pragma once

#include "AutomationMessage.h"
#include "AutomationTransport.h"
#include "CSVTiedosto.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AutomationRunner {
public:
    // The transport, the call table, the project's job flags (job running,
    // second pass pending) and the automation log live elsewhere; the
    // runner keeps references to them.
    AutomationRunner(AutomationTransport& transport, CSVTiedosto& callTable, int& jobRunning, int& pass2Pending,
                     CSVTiedosto& log);

    // Reads the first call at start-up into the memo. When it is a call
    // (more than 4 lines, the call head), it is loaded into the call table,
    // logged when logging, answered "VELTRANO STARTED" by the clipboard and
    // run in pass 1. Returns true when the call was accepted. A call that is
    // not accepted is not run: a call file is answered with an error line
    // that says what is wrong with it (automation::NotACallAnswer) and only
    // then removed; a clipboard text is left alone.
    bool StartWithFirstCall();
    // A first call already read from the transport (a start that looked at
    // it before the window was made): the next StartWithFirstCall takes it
    // instead of reading again.
    void TakeFirstCall(std::vector<std::string> call);
    // The job codes of a call's job list (group 21), renumbered as the run
    // renumbers them; 0 for a row the run ignores.
    std::vector<int> JobCodes(const std::vector<std::string>& call) const;

    // One poll of the main timer: reads the next call; a polled call
    // (head, line 3 "1", and with the assistant handshake this instance's
    // number in line 2) is loaded, logged, answered "VELTRANO STARTED" when
    // answerStartedOnPoll, handed to pollAccepted (the window stops its
    // timer) and run in pass 1. A call file that is not such a call is
    // answered with what is wrong, as at start-up; a clipboard text that is
    // none is dropped. Returns true when a call was run.
    bool PollOnce(int instanceNumber);
    bool answerStartedOnPoll = true;
    std::function<void()> pollAccepted;

    // Runs the job list of the call table. pass 1 runs codes up to 1000,
    // pass 2 the second-pass jobs; answerCode 2 (declined) marks the
    // second-pass answer with "3". The answer of the answer jobs is sent
    // (written whole, in file mode through a temporary file) once, at the
    // end of the call or before a close or status text. In file mode the
    // call's file is removed once its answer is written, or once the run
    // reached its end or a close job without one; a run that a request to
    // end stopped leaves a call without an answer where it is; a job 503/1503
    // whose file name is refused (AutomationFiles.h) saves nothing and adds
    // an error line to the answer's group automation::JobErrorGroup.
    void RunAutomationCall(int pass, int answerCode);

    // The memo every call and answer passes through (the input-file page
    // shows it). An answer is held there by its first MemoLinesHeld lines
    // only, memoLinesLeftOut telling how many follow them (0 for any other
    // memo): the answer itself is sent as the text it was built as.
    std::vector<std::string> memo;
    std::size_t memoLinesLeftOut = 0;
    static constexpr std::size_t MemoLinesHeld = 10000;

    // Logging of calls and answers into the data folder: on only with the
    // call-recording marker and in clipboard mode.
    bool recordCalls = false;
    std::string logFolder;
    int lastCallCounter = 1;
    int lastAnswerCounter = 1;

    // Set when a job closed the window; the run stops there.
    bool closed = false;

    // The window's side. closeWindow: jobs 998 and 999 (the window closes
    // while the job runs, so its close asks nothing). startPolling: job 601.
    // stopPolling: job 610. memoChanged: after the memo changed.
    std::function<void()> closeWindow;
    std::function<void()> startPolling;
    std::function<void()> stopPolling;
    std::function<void()> memoChanged;
    // Told when a call starts to run (true) and when it has run (false).
    std::function<void(bool running)> runningChanged;
    // Asked before each job: true stops the run there (a request to end
    // the program); the jobs already run keep their effects, and the
    // answer of the last answer job that ran is sent with an error line
    // that names the first job that did not run (a call stopped before any
    // answer job ran stays in its file).
    std::function<bool()> stopRequested;
    // Asked after each job of the model side: true when a request to end
    // stopped that job part way (a search, which put the member back), so
    // the run stops there as before the next job, naming that job as not
    // done. Null: every job runs whole.
    std::function<bool()> jobCutShort;
    int* assistantHandshake = nullptr;

    // Renumbers a job code before it is looked at (the settings' code
    // tables); null keeps every code. A code renumbered to 0 is ignored.
    std::function<int(int code)> renumber;
    // Why the tables renumber reads were not read ("" when they were): a
    // call's first pass then answers, before any job runs, that its job
    // numbers ran as written (automation::NotRenumberedLine). Null: they
    // were read.
    std::function<std::string()> renumberingNotRead;
    // The jobs that work on the model (calculation, design, query jobs):
    // called for every other code of either pass with the call table;
    // null ignores them. Called at the start of each run with code 0 so
    // the model side can reset its state for the call.
    std::function<void(int code, const std::string& value, int pass, int answerCode)> modelJob;
    // The answer body file a job loaded (null or empty when none): the
    // answers of jobs 501 and 502 send it behind their head lines when it
    // has 11 lines or more.
    std::function<const std::vector<std::string>*()> answerBody;

    // Worker copies. shareJobs is asked at the start of each run with the
    // job list's raw codes and gives the gate of this instance's share:
    // (row, raw code) -> the row to run, 0 to skip it, or a later row to
    // jump to (its code is taken as written). mergeAnswer turns the answer
    // of jobs 501/502 (1501/1502) into the answer merged with the workers';
    // an empty answer tells that a request to end stopped the merge: the
    // job then sends nothing. Null: every row runs, answers stay as they
    // are.
    std::function<std::function<int(int row, int rawCode)>(const std::vector<int>& rawCodes, int pass)> shareJobs;
    std::function<std::vector<std::string>(const std::vector<std::string>& answer, bool compact)> mergeAnswer;
    // Asked before mergeAnswer: false when there are no workers' answers to
    // merge, so the answer is left as it is without being copied. Null: the
    // merge is always made.
    std::function<bool()> merging;

    // Set while a call runs whose answers the caller already has (the
    // program that started this one answered it): the answers are built
    // but not written; status texts still go out.
    bool silent = false;

    // The last failure of a send ("" when none).
    std::string lastError;
    // Called when an answer file of file automation cannot be written (a
    // full disk, a folder without write permission): the caller would wait
    // for it in vain. Gets the reason; the window tells it and ends.
    std::function<void(const std::string& reason)> answerNotWritten;

private:
    std::vector<std::string> firstCall_;
    bool firstCallTaken_ = false;

    // An answer as its text, each line ended by "\n" (a call of millions of
    // lines is answered without a second list of them).
    using Answer = std::shared_ptr<const std::string>;

    bool Logging() const;
    // A job 503 or 1503 without a file name: an error line says that no
    // copy is saved.
    void RefuseEmptyName(int job, const std::string& name);
    void LogMemo(const char* prefix, int& counter, bool firstFree);
    // The call in the memo goes into the call table (logged first when
    // logging), moved there unless the log still needs it.
    void LoadCall(int& counter, bool firstFree);
    void SendAnswer(automation::AnswerForm form, int pass, int answerCode, const std::string& saveAs,
                    bool withBody = true, bool merge = false);
    // The answer of the call's lines; null when a request to end stopped
    // it (answerStopped_ is then set).
    Answer MakeAnswer(const std::vector<std::string>& call, automation::AnswerForm form, const std::string& mark);
    // The answer of the call as it stands, built once for each form until a
    // job may have changed the call (ForgetAnswers); null as MakeAnswer.
    Answer BuiltAnswer(automation::AnswerForm form, const std::string& mark);
    void ForgetAnswers();
    // The answer jobs of a call leave their answer pending; it is sent once,
    // whole, when the call ends, before a status text is sent and before the
    // window closes: the caller can see only the last one anyway, and the
    // memo is shown once.
    void SendPendingAnswer();
    // An answer job whose answer is the call table as it stands records only
    // its form and mark, and the call table keeps a record of the changes
    // made after it; the answer is built when it is sent, of the call as it
    // stood at the job. A long list of answer jobs and other jobs then costs
    // one answer, not one per job, and the answer of a call a request to end
    // stops between jobs is that of the last answer job that ran.
    void BuildDeferredAnswer();
    void Close(bool sendClosed);
    // Runs a job of the model side (modelJob); a job that an error (an
    // exception) stopped adds an error line that says so, and the call
    // goes on. True when a request to end stopped the job part way
    // (jobCutShort).
    bool RunJob(int code, const std::string& value, int pass, int answerCode);
    // The error line of a call stopped at row `row` of its `rows` job rows
    // (automation::CallStoppedLine), naming the first job left and the
    // answer job that ran last; "" when no job is left.
    // during: the job of row `row` was stopped part way.
    std::string StopLine(int row, int rows, int answerCode, int answerRow, bool during = false) const;
    // Sends memo, and tells answerNotWritten when a file answer fails.
    void Send(int statusFlag);
    // The same for an answer's text.
    void SendText(const std::string& text, int statusFlag);
    // The call read last is not run: a call file gets the answer that says
    // why (the transport's reason when its bytes are no text, else problem);
    // anything else is let go.
    void AnswerNotACall(const std::string& problem);

    AutomationTransport& transport_;
    CSVTiedosto& callTable_;
    int& jobRunning_;
    int& pass2Pending_;
    CSVTiedosto& log_;
    Answer built_[2];
    Answer pending_;
    bool deferred_ = false;
    // A request to end stopped an answer job's merge or the making of an
    // answer: the call stays.
    bool answerStopped_ = false;
    // Whether a request to end stops the making of an answer: not once the
    // job list stopped at one, whose jobs that ran are answered.
    bool answerStoppable_ = true;
    // The error line that the answer of a call stopped before its end
    // carries ("" for a call that ran to its end).
    std::string stopLine_;
    automation::AnswerForm deferredForm_ = automation::AnswerForm::Full;
    std::string deferredMark_;
};

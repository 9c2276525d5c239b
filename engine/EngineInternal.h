// Helpers shared by the executor's cases and the acknowledgement handlers.
#pragma once

#include <string>
#include <vector>

#include "CmdQueue.h"
#include "KsTFTPServer.h"

namespace engine {

// A log line through the main window (nothing without one).
void Log(const std::string& line);
bool EngineeringView();

// The row's "Mac Address".
std::string MacOf(TListItem* row);

// A device message without its "(KsQUMP) " tag.
std::string CleanMessage(const std::string& message);

// The row's Retry column as a count; a text that is not a decimal number counts as 0.
int RetryCount(TListItem* row);

// Status ".." becomes "....." (an acknowledged step lets the row's next step run).
void ReadyIfWaiting(TListItem* row);
// On a final failure: the cleaned message into Status while the row still waits ("..").
void FailIfWaiting(TListItem* row, const std::string& message);

// folder + "/" + name; the name alone when there is no folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// The PC address on the device's network into address; false (row "Invalid IP!", queue
// released) when the PC has none.
bool FindServerAddress(TListItem* row, std::string& address);
// Points the TFTP server at the folder of path and offers the file there to the row's device,
// at the row's address, until the device has moved the whole file or its step has ended: for
// reading, or for writing when the device uploads it (the old local file is deleted first then).
// A file to read is opened here, once, and every fetch of the offer is served from it. Returns
// the file name to give the device; empty when the file to read is not taken (a link out of its
// folder, a second name, no regular file, missing): the row then reads "Unsuccess!", the log says
// why and the queue is released.
// A configuration written for the device (WriteDeviceConfig) is served from memory. An upload's
// landing, if any, goes with its offer.
std::string PrepareTransferFile(const std::string& path, bool upload, TListItem* row, TTFTPLanding landing = {});
// The file an offer's name stands for, as its step was given it: what a re-issued step passes
// again. A name this run did not give is taken as a file of the server's folder (TftpDir), or
// as it is when bare.
std::string OfferedFile(const std::string& sent, bool bare = false);
// Whether the row's device fetched a file offered to it in this run whole from the TFTP
// server: the device's own evidence that a write or upgrade reached it.
bool DeviceFetchedItsFile(TListItem* row);

// Whether two transfers (peers: address and port) moved data for the offer that gave this name,
// or for any offer this run made to the row's device (the server's Contested): nothing of it
// counts.
bool OfferContested(const std::string& sent);
bool AnyOfferContested(TListItem* row);
// The row fails ("Unsuccess!") and the log names the device and says that two transfers from
// the device's own address (the server admits an offer from no other; the ports when the server
// tells them) moved data for one file in that step: a second host in the device's name, or the
// device itself asking twice, which nothing tells apart.
void FailContested(TListItem* row, const std::string& step);
// The device's configuration upload offered under the name sent was asked for again after
// another landed (the server's OnSecondUpload): while the run that asked for it runs, its row
// fails ("Unsuccess!") and the log names the device and says that two uploads arrived for it and
// that the backup or the configuration read may not be the device's own; later the log says so
// only. What landed stays either way.
void SecondUploadArrived(const std::string& sent, const KsTFTPMsg& request);
// A write over the device (step: its log name): true when no other host has moved data for
// anything this run offered the device and, after this run asked the device for its
// configuration, every such upload landed whole through its offer; otherwise the row fails, the
// log says why and, for a step that holds the queue, the hold ends.
bool BackupLanded(TListItem* row, const std::string& step, bool holds);
// The device answered an upload step (step: its log name) with success. The answer proves
// nothing: the step ends when every upload it asked for has landed whole through its offer
// (sent: the offers' names) or when its time has run out, whichever comes first. Its time after
// the answer is UploadWait(type) of the step's command type. A contested offer fails the row at
// once, and a time-out first leaves the log line that the upload (the backup, when a write over
// the device follows) did not arrive.
void AwaitUpload(TListItem* row, const std::vector<std::string>& sent, const std::string& step, uint8_t type);

// The code of a request that no answer completed in its time.
inline constexpr int QUMPTimedOut = -1014;

// The flash step's end. Written: the row's "F/W Version" := "Updated:" + CountryId and the row is
// ready for its next step. Failed: the cleaned message into Status while the row waits, and the
// log line.
void FlashWritten(TListItem* row);
void FlashFailed(TListItem* row, const KsQUMPError& result);
// The flash's answer never came (lost: its time-out), and a flash never goes again: the device
// may have written the image and only the answer been lost. The row still waits while the
// device's firmware version is read (a get, which goes again while unanswered, for
// FlashEvidenceTicks): a version whose number differs from the one the row's "F/W Version" showed
// before the flash (nothing but the flash's answer changes it meanwhile) is the image in flash,
// and the step ends as an answered flash does, the log saying that the answer was lost and what
// the device reports. The same version, no answer, or no version known before: the flash fails
// with the lost answer, as if nothing had been asked.
void AskFlashEvidence(TListItem* row, const KsQUMPError& lost);

// The code a transfer step's answer stands for: the answer's own, or 0 when none came in time
// (-1014) but every transfer the step asked for completed through its offer (sent: the offers'
// names): the device did what it was asked, which is all its answer would have said.
int TransferOutcome(const KsQUMPError& result, const std::vector<std::string>& sent);
// The longest an upload step of that type waits for its files after the device's answer (10 ms
// ticks): the site survey's and the client list's own settings, and for the others what the
// step's time has left (CommandQueue::StepTimeLeft).
int UploadWait(uint8_t type);
// The whole time (10 ms ticks) of the steps that fetch the system log, add an entry to the AP
// list (the device uploads the rogue-AP and AP lists) or delete an entry (it uploads the list it
// changed), from the request to the last upload, however late the device answers; 0 for any
// other type.
inline constexpr int LogStepTicks = 1500;
inline constexpr int AddStepTicks = 2000;
inline constexpr int DeleteStepTicks = 1500;
inline constexpr int StepTicks(uint8_t type) {
    switch (type) {
        case CmdPutSystemLog:
            return LogStepTicks;
        case CmdAddRogueAP:
            return AddStepTicks;
        case CmdDeleteRogueAP:
        case CmdDeleteAPListEntry:
            return DeleteStepTicks;
        default:
            return 0;
    }
}

// The row of an acknowledgement: the first selected row of the answer's MAC. With none, the
// queue's hold on that device is released first when asked; in the engineering view the unknown
// device is reported by an exception, otherwise nullptr tells the handler to ignore the answer.
TListItem* AckRow(const KsQUMPError& result, bool releaseWhenMissing);

// Ends the queue's hold when it waits on the device of that MAC, or on a row that has left the
// list. An answer that comes late (after an abort, or after the response timer) never ends the
// hold of another device's step or of a wait for all.
void ReleaseHoldFor(const std::string& mac);

// Runs a fresh command of that type for the row at once (a retry of a failed step) and frees it.
void Reissue(TListItem* row, uint8_t type, int ticks, const std::vector<std::string>& args);

// Whether the request of a step of that type may go again while unanswered (RepeatRules): for a
// step that starts transfers, only while the TFTP server has heard nothing from the device for
// any of the names its offers gave (offered).
TQUMPRepeatable RepeatableFor(uint8_t type, std::vector<std::string> offered = {});

// Runs the send; an exception in it is shown, the row reads "Unsuccess!" and, for a step that
// holds the queue, the hold ends.
template <class Send>
void GuardedSend(TListItem* row, bool holds, Send send);

void ShowSendFailure(TListItem* row, bool holds, const std::exception& e);

template <class Send>
void GuardedSend(TListItem* row, bool holds, Send send) {
    try {
        send();
    } catch (const std::exception& e) {
        ShowSendFailure(row, holds, e);
    }
}

// The executor's cases that talk to a device; true when the command's type is theirs.
bool ExecuteDeviceRequest(Command* command);
bool ExecuteListRequest(Command* command);

}  // namespace engine

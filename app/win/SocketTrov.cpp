/*
 * Runs one remote operation over a list of controllers as a state machine driven by socket
 * notifications. Start copies the run's inputs and ConnectNext connects to the machine at the
 * list's head; OnConnect then asks for its identity, and ReceiveOnce feeds what arrives to
 * m_receive until ReplyComplete picks a handler by m_state. OperationStep either sends the next
 * command and returns 0, or returns the progress value with which EndMachineStep drops the head
 * and goes on to the next machine. m_waiting and m_lastSendTick let CheckTimeout end a step whose
 * reply does not come. Uploads go out chunk by chunk, each on the reply to the one before, while
 * downloads grow in a temporary file that replaces the target at the end.
 */
#include "app/win/SocketTrov.h"

#include "app/MachineCommands.h"

#include "framework/win/ListCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/win/AppSeams.h"
#include "app/AppInstall.h"
#include "app/win/AppDialogs.h"
#include "support/GXml.h"
#include "support/Utilities.h"

namespace {

// Chunk size of an upload: the small boards take 1024 bytes at a time.
size_t ChunkSizeFor(const CMachine* machine)
{
    int board = machine ? machine->m_boardType : kBoardNone;
    return IsHexImageBoard(board) ? 1024 : 4000;
}

} // namespace

CString ConnectionErrorText(int code)
{
    // An empty text, not a null pointer, is how SocketErrorText marks a code it does not know.
    const char* known = SocketErrorText(code);
    if (*known)
        return known;
    // Any other code (host unreachable, network down, ...) shows what the
    // system says of it, so that a failed row never stays without a reason.
    char* system = nullptr;
    // With ALLOCATE_BUFFER the function stores a buffer of its own in system, hence the cast of
    // its address and the LocalFree below. IGNORE_INSERTS is needed because no arguments are
    // passed for placeholders in the message.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, (DWORD)code, 0, (LPSTR)&system, 0, nullptr);
    CString text;
    if (n > 0 && system)
        text = system;
    if (system)
        ::LocalFree(system);
    // System messages usually end in a full stop and a line break, which would split the row text
    // before the code is appended: "Host down.\r\n" with code 10064 becomes "Host down (error
    // 10064)".
    text.TrimRight(" \r\n\t.");
    if (text.IsEmpty())
        text.Format("Connection failed (error %d)", code);
    else
        text.AppendFormat(" (error %d)", code);
    return text;
}

CSocketTrov::CSocketTrov() = default;

CSocketTrov::~CSocketTrov()
{
    // The partial file goes first, so that an object destroyed in the middle of a download leaves
    // none behind.
    DropPartialDownload();
    FreeImage();
    std::free(m_xmlCommand);
    m_xmlCommand = nullptr;
    delete m_installFile;
    m_installFile = nullptr;
    Close();
}

void CSocketTrov::SetControls(CListCtrl* statusList, CProgressCtrl* progress)
{
    m_statusList = statusList;
    m_progress = progress;
}

void CSocketTrov::SetFirmwareFile(LPCTSTR path)
{
    m_operation = OP_FIRMWARE;
    m_sourcePath = path;
}

void CSocketTrov::SetIoFirmwareFile(LPCTSTR path)
{
    m_operation = OP_IO_FIRMWARE;
    m_sourcePath = path;
}

void CSocketTrov::SetXmlCommand(LPCTSTR text)
{
    m_operation = OP_SEND_COMMAND;
    m_givenBuilder = nullptr;
    // Null and empty text differ: null leaves the run without a command and its step ends unsent,
    // while "" is a command of one byte, its terminator.
    m_commandGiven = text != nullptr;
    m_givenCommand = text ? text : "";
}

void CSocketTrov::SetXmlCommandBuilder(const CommandBuilder& build)
{
    m_operation = OP_SEND_COMMAND;
    m_commandGiven = false;
    m_givenCommand.clear();
    m_givenBuilder = build;
}

void CSocketTrov::TakeCommandText(const char* text)
{
    // The old copy is freed before text is read, so text must not point into m_xmlCommand. A
    // failed malloc leaves the pointer null, which OperationStep treats as no command.
    std::free(m_xmlCommand);
    m_xmlCommand = nullptr;
    if (text) {
        size_t length = std::strlen(text) + 1;
        m_xmlCommand = static_cast<char*>(std::malloc(length));
        if (m_xmlCommand)
            std::memcpy(m_xmlCommand, text, length);
    }
}

void CSocketTrov::SetInstallParameters(LPCTSTR appPath, LPCTSTR dataSetName, BOOL keepValues)
{
    m_operation = OP_INSTALL_APP;
    m_sourcePath = appPath;
    m_dataSetName = dataSetName;
    m_installKeep = keepValues;
}

void CSocketTrov::FreeImage()
{
    std::free(m_image);
    m_image = nullptr;
}

void CSocketTrov::Close()
{
    // Leftover bytes belong to the connection being closed; kept, they would go out through OnSend
    // at the start of the next machine's connection.
    m_unsent.clear();
    CAsyncSocket::Close();
}

// ---------------------------------------------------------------------------
// The run

void CSocketTrov::Start(LPCTSTR password)
{
    m_password = password ? password : "";
    // The run's own command, from what the caller gave: a run uses its
    // command up, and a later run sends it again.
    m_buildCommand = m_givenBuilder;
    TakeCommandText(m_commandGiven ? m_givenCommand.c_str() : nullptr);
    // Counted once here because the list shrinks during the run, while MachineOutputPath needs the
    // original number up to the last machine.
    m_machineCount = (int)m_machines.GetCount();
    if (m_statusList) {
        m_statusList->InsertColumn(0, "Machine", LVCFMT_LEFT, 100);
        m_statusList->InsertColumn(1, "Status", LVCFMT_LEFT, 350);
        int row = 0;
        for (POSITION pos = m_machines.GetHeadPosition(); pos;) {
            CMachine* machine = m_machines.GetNext(pos);
            int item = m_statusList->InsertItem(row++, CIpAddressText(machine->m_address));
            // The machine's pointer is the row's key: SetRowStatus finds the row by it, so rows
            // stay right whatever their order.
            m_statusList->SetItemData(item, (DWORD_PTR)machine);
        }
    }
    // Two units per machine, one for the connection and one for the rest of its step: three
    // machines give a range of 0 to 6.
    if (m_progress)
        m_progress->SetRange32(0, 2 * m_machineCount);
    ConnectNext(0);
}

// Ends whatever connection there is and starts one to the list's head, passing over machines whose
// connect fails at once. The head is not removed on entry; EndMachineStep does that before it
// calls here. step is the progress still owed for the previous machine.
void CSocketTrov::ConnectNext(int step)
{
    DropPartialDownload();
    if (m_progress)
        m_progress->OffsetPos(step);
    Close();
    // Stays FALSE until the first command is sent, so CheckTimeout does not act on a pending
    // connect; OnConnect reports its outcome.
    m_waiting = FALSE;
    m_receive.Stop();
    // Tells a ReceiveOnce further up the call stack that its connection is gone, even though the
    // socket object is the same.
    ++m_connection;
    while (!m_machines.IsEmpty()) {
        CMachine* machine = m_machines.GetHead();
        int error = 0;
        if (Socket(SOCK_STREAM, FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE)) {
            SetRowStatus(machine, "Connecting", FALSE);
            // Connected at once or still in progress (WSAEWOULDBLOCK) are handled alike: both
            // return and leave the rest to OnConnect.
            if (Connect(CIpAddressText(machine->m_address), kTrovTcpPort))
                return;
            // Read before any other call can replace the thread's last error.
            error = GetLastError();
            if (error == WSAEWOULDBLOCK)
                return;
        } else {
            error = GetLastError();
        }
        SetRowStatus(machine, ConnectionErrorText(error), TRUE);
        machine->m_state = kMachineNotAnswered;
        // Both units at once, as neither OnConnect nor EndMachineStep will run for this machine.
        if (m_progress)
            m_progress->OffsetPos(2);
        m_machines.RemoveHead();
        Close();
    }
    // Together with the empty list this makes IsRunOver true.
    m_state = SESSION_DONE;
    if (m_progress) {
        int lower = 0, upper = 0;
        m_progress->GetRange(lower, upper);
        // Steps ended by a timeout add less than their two units, so the bar is set to its end
        // here instead of relying on the sum.
        m_progress->SetPos(upper);
    }
}

void CSocketTrov::Abandon()
{
    DropPartialDownload();
    Close();
    m_waiting = FALSE;
    m_receive.Stop();
    // As in ConnectNext, this makes a ReceiveOnce still on the stack stop reading. With the list
    // emptied, a late OnConnect finds no head and sends nothing.
    ++m_connection;
    m_machines.RemoveAll();
}

// Takes the current machine off the list and connects to the next before returning. Head() and
// m_state may then belong to another machine, so callers return right after it. value is the
// progress to add: 1 where OnConnect has already added its unit, 2 where the connect failed.
void CSocketTrov::EndMachineStep(int value)
{
    if (!m_machines.IsEmpty())
        m_machines.RemoveHead();
    ConnectNext(value);
}

void CSocketTrov::SetRowStatus(CMachine* machine, LPCTSTR text, BOOL final)
{
    if (!m_statusList || !machine)
        return;
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = (LPARAM)machine;
    int row = m_statusList->FindItem(&find);
    if (row < 0)
        return;
    m_statusList->SetItemText(row, 1, text ? text : "");
    // Clearing the key means later calls no longer find the row, so a final text such as an error
    // cannot be overwritten by what follows in the step.
    if (final)
        m_statusList->SetItemData(row, 0);
    m_statusList->Update(row);
}

int CSocketTrov::CheckTimeout()
{
    // m_lastSendTick is renewed by each command, chunk and received download piece, so this
    // measures silence and not the length of a transfer.
    if (m_waiting && ReplyTimedOut(m_lastSendTick, AppTickCount())) {
        // The partial file is dropped here, before EndMachineStep, because ConnectNext would drop
        // it too and the row could no longer say so.
        SetRowStatus(Head(), DropPartialDownload() ? "Timeout. Incomplete file removed." : "Timeout", TRUE);
        m_waiting = FALSE;
        EndMachineStep(0);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Sending

bool CSocketTrov::Transmit(const std::vector<unsigned char>& message)
{
    // A message the socket cannot take at once goes out as room comes
    // (OnSend); one that cannot be sent at all is caught by the timeout.
    m_unsent.clear();
    // One message is under way at a time: callers send after the previous reply has come, since
    // the unsent rest of an earlier message is discarded above.
    int sent = Send(message.data(), (int)message.size());
    if (sent == SOCKET_ERROR) {
        if (GetLastError() != WSAEWOULDBLOCK)
            return false;
        // A full socket buffer counts as nothing sent, so the whole message is kept for OnSend. In
        // a partial send, 200 of 500 bytes taken leave the last 300 waiting.
        sent = 0;
    }
    if ((size_t)sent < message.size())
        m_unsent.assign(message.begin() + sent, message.end());
    return true;
}

void CSocketTrov::OnSend(int nErrorCode)
{
    // The notification also comes when nothing is left over, for instance after connecting; there
    // is nothing to do then.
    if (nErrorCode != 0 || m_unsent.empty())
        return;
    int sent = Send(m_unsent.data(), (int)m_unsent.size());
    // Just the bytes taken are removed; after a failed send the rest stays as it was for the next
    // notification.
    if (sent > 0)
        m_unsent.erase(m_unsent.begin(), m_unsent.begin() + sent);
}

// m_state, m_sequence and m_lastCommand must already describe the message just sent, because the
// assembler is told here which reply to accept.
void CSocketTrov::AwaitReply()
{
    m_lastSendTick = AppTickCount();
    m_waiting = TRUE;
    // The counter is wider than the protocol's field; it is cut to 16 bits here just as when
    // framing, so message 65537 goes out, and is expected back, as 1.
    m_receive.Expect((SessionState)m_state, (uint16_t)m_sequence, m_lastCommand);
}

// Frames and sends one command and moves the session to nextState, the state under which
// ReplyComplete will handle the answer. State and timer are set even when the send fails, so the
// timeout ends the step and callers need not check the result. A negative payloadLength counts as
// 0.
BOOL CSocketTrov::SendCommand(uint16_t command, uint16_t parameter, SessionState nextState, const void* payload,
                              int payloadLength)
{
    ++m_sequence;
    std::vector<unsigned char> message =
        FrameCommand((uint16_t)m_sequence, command, parameter, payload, payloadLength > 0 ? (size_t)payloadLength : 0);
    bool sent = Transmit(message);
    m_lastCommand = command;
    m_state = nextState;
    AwaitReply();
    if (nextState == SESSION_DONE)
        m_receive.Stop(); // nothing is awaited: what may come is read and dropped
    return sent ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Notifications

void CSocketTrov::OnConnect(int nErrorCode)
{
    // The list is empty once Abandon has run.
    CMachine* machine = Head();
    if (!machine)
        return;
    if (nErrorCode != 0) {
        SetRowStatus(machine, ConnectionErrorText(nErrorCode), TRUE);
        machine->m_state = kMachineNotAnswered;
        // 2, because the unit for a successful connection was not added.
        EndMachineStep(2);
        return;
    }
    if (m_progress)
        m_progress->OffsetPos(1);
    // Identity comes before login for every operation: the later steps use the board type, MAC and
    // configuration name it brings.
    SendCommand(CMD_IDENTIFY, 0, SESSION_IDENTITY, nullptr, 0);
}

void CSocketTrov::OnReceive(int nErrorCode)
{
    // One read per notification is enough, as Winsock posts FD_READ again after a receive that
    // leaves data behind.
    ReceiveOnce();
}

// The loop stops as soon as ReceiveOnce sees that the step moved on, so it does not read from the
// next machine's socket. If the last bytes completed the step, ConnectNext has also cleared
// m_waiting, and the download check below leaves the new machine alone.
void CSocketTrov::OnClose(int nErrorCode)
{
    // What arrived before the close is still read; the step then ends when
    // its reply does not come (timeout).
    for (int i = 0; i < 1024 && ReceiveOnce(); ++i) {
    }
    // A download cut off by the close can never end: what came of it is
    // not left under the chosen name as if it were the whole file.
    if (m_waiting && m_state == SESSION_DOWNLOAD && DropPartialDownload()) {
        SetRowStatus(Head(), "Connection closed. Incomplete file removed.", TRUE);
        m_waiting = FALSE;
        EndMachineStep(0);
    }
}

bool CSocketTrov::ReceiveOnce()
{
    if (m_hSocket == INVALID_SOCKET)
        return false;
    // Remembered because the handlers called below may close this connection and open the next
    // before they return.
    unsigned connection = m_connection;
    size_t wanted = m_receive.Wanted();
    if (wanted == 0) {
        // Nothing awaited: read and drop, so that later notifications come.
        unsigned char discard[4096];
        return Receive(discard, sizeof discard) > 0;
    }
    // Reading no more than the assembler asks for keeps the data within its buffer.
    int n = Receive(m_receive.WritePointer(), (int)wanted);
    if (n <= 0)
        return false;
    switch (m_receive.Received((size_t)n)) {
    case CTrovReplyAssembler::kNeedMore:
    case CTrovReplyAssembler::kDropped:
        // A reply to something else stays unanswered: the timeout ends the step.
        break;
    case CTrovReplyAssembler::kDownloadPiece:
        // On false the step has already ended through FailDownloadWrite, and m_receive no longer
        // describes this download.
        if (!WriteDownloadPiece(m_receive.PieceData(), m_receive.PieceLength(), m_receive.PieceIsFirst()))
            return false;
        m_remaining = m_receive.DownloadRemaining();
        // A long download stays alive as long as pieces keep coming within the timeout.
        m_lastSendTick = AppTickCount();
        break;
    case CTrovReplyAssembler::kComplete:
        // The completing receive carries data as well, so the last piece is written before the
        // file is checked and moved into place.
        if (m_receive.IsDownload()) {
            if (!WriteDownloadPiece(m_receive.PieceData(), m_receive.PieceLength(), m_receive.PieceIsFirst()))
                return false;
            m_remaining = 0;
            if (!FinishDownload())
                return false;
        }
        // Cleared before the handler runs, since the handler usually sends the next command and
        // sets it again; the other way round that command would have no timeout.
        m_waiting = FALSE;
        ReplyComplete();
        break;
    }
    return connection == m_connection;
}

void CSocketTrov::ReplyComplete()
{
    // m_state is still the state set when the answered message was sent, so it names the exchange
    // that has just ended.
    switch (m_state) {
    case SESSION_IDENTITY: IdentityReply(); break;
    case SESSION_LOGIN: LoginReply(); break;
    case SESSION_UPLOAD: UploadReply(); break;
    case SESSION_STOP_RESULT: ResultReply("Runtime stopped", "Couldn't stop runtime"); break;
    case SESSION_RESTART_RESULT: ResultReply("Restart Sent Successfully", "Restart Failed"); break;
    case SESSION_INSTALL_RESULT: ResultReply("App Installed Successfully", "App Install Failed"); break;
    case SESSION_COMMAND_RESULT: ResultReply("Reconfigured", "Reconfigure Failed"); break;
    case SESSION_DOWNLOAD: RunOperationStep(); break;
    default: break; // SESSION_DONE: nothing is awaited
    }
}

void CSocketTrov::IdentityReply()
{
    CMachine* machine = Head();
    // The text is parsed only within this reply's bytes, up to its
    // terminator or the reply's end.
    const char* text = reinterpret_cast<const char*>(m_receive.Reply()) + kMessageHeaderSize;
    // The reply's length includes the header, which is taken off. With 300 bytes of text and a
    // terminator at offset 250, 250 characters are parsed; without a terminator all 300 are.
    size_t length = m_receive.ReplyLength() - kMessageHeaderSize;
    std::string xml(text, strnlen(text, length));
    CGXml document(CGXml::kOwnsNodes | CGXml::kNoIncludeExpansion);
    char error[256] = {};
    if (!machine || document.ParseText("identity", xml.c_str(), error, sizeof error, "TROV") != kXmlOk ||
        !document.GetRoot()) {
        // m_lastSendTick is not renewed, so the time still runs from the sending of the identify
        // command.
        m_waiting = TRUE; // as if nothing came: the timeout ends the step
        return;
    }
    machine->ReadXml(document.GetRoot());
    machine->m_state = kMachineAnswered;
    SetRowStatus(machine, "Up", FALSE);
    // Identification needs no login; the remaining operations go on to it.
    if (m_operation == OP_IDENTIFY) {
        EndMachineStep(1);
        return;
    }
    // 32 hex digits and a terminator; the terminator is not sent.
    char digest[33] = {};
    Md5Hex(digest, 32, m_password, -1);
    SendCommand(CMD_LOGIN, 0, SESSION_LOGIN, digest, 32);
}

void CSocketTrov::LoginReply()
{
    m_loginReplySize = m_receive.LoginReplySize();
    const MessageHeader& h = m_receive.Header();
    // Both conditions must hold: a command field of 0 means a bad password, and a non-zero one
    // with a size of 16 or less means firmware that is too old. A size of 17 is the smallest
    // accepted.
    if (h.command != 0 && m_loginReplySize > 16) {
        RunOperationStep();
        return;
    }
    SetRowStatus(Head(), h.command != 0 ? "Connection failed. Only v4+ firmware supported" : "Bad password", TRUE);
    EndMachineStep(2);
}

void CSocketTrov::UploadReply()
{
    // The header's length field decides: 0 is a refusal with the error code in parameter, 2 means
    // the upload is complete, and other values ask for the next chunk. The reply to BeginUpload
    // comes here too, which is what sends the first chunk.
    const MessageHeader& h = m_receive.Header();
    if (h.length == 0) {
        SetRowStatus(Head(), DeviceErrorText(h.parameter).c_str(), TRUE);
        EndMachineStep(1);
        return;
    }
    if (h.length == 2) {
        RunOperationStep();
        return;
    }
    SendNextChunk();
}

void CSocketTrov::ResultReply(const char* success, const char* failure)
{
    // A command field of 0 means failure and ends the machine's step, so an operation goes on to
    // its next command only after a success.
    if (m_receive.Header().command == 0) {
        SetRowStatus(Head(), failure, TRUE);
        EndMachineStep(1);
        return;
    }
    SetRowStatus(Head(), success, FALSE);
    RunOperationStep();
}

// ---------------------------------------------------------------------------
// Uploads and downloads

void CSocketTrov::SendNextChunk()
{
    CMachine* machine = Head();
    size_t chunkSize = ChunkSizeFor(machine);
    std::vector<unsigned char> chunk;
    // With 10000 bytes and chunks of 4000 the calls send 4000, 4000, 2000 and then an empty chunk.
    if (m_remaining > 0) {
        size_t want = m_remaining < chunkSize ? m_remaining : chunkSize;
        chunk.resize(want);
        if (m_image) {
            // The offset is what has been sent so far: with 10000 in total and 6000 remaining,
            // copying starts at 4000.
            std::memcpy(chunk.data(), m_image + (m_total - m_remaining), want);
        } else {
            FILE* file = std::fopen(m_uploadPath, "rb");
            if (!file) {
                SetRowStatus(machine, "Can't open local file", TRUE);
                EndMachineStep(1);
                return;
            }
            size_t got = 0;
            // The file is opened anew for each chunk, so the position is found from its end: with
            // 6000 remaining of 10000 bytes, reading starts at offset 4000.
            if (std::fseek(file, -(long)m_remaining, SEEK_END) == 0)
                got = std::fread(chunk.data(), 1, want, file);
            std::fclose(file);
            // A file that shrank or cannot be read must not end the data
            // early: the controller would take a cut file as complete.
            if (got == 0) {
                SetRowStatus(machine, "Data read error", TRUE);
                EndMachineStep(1);
                return;
            }
            // After a short read just the bytes read are sent and subtracted from m_remaining, so
            // the next chunk starts where this one stopped.
            chunk.resize(got);
        }
    } else {
        FreeImage(); // the empty chunk tells the controller the data is complete
    }
    // The row changes only when the percentage does: thousands of chunks
    // would otherwise each redraw it.
    int percent = TransferPercent(m_total, m_remaining);
    if (percent != m_shownPercent) {
        char text[32];
        std::snprintf(text, sizeof text, "Sending %02d%%", percent);
        SetRowStatus(machine, text, FALSE);
        m_shownPercent = percent;
    }
    ++m_sequence;
    Transmit(FrameDataChunk((uint16_t)m_sequence, chunk.data(), (uint16_t)chunk.size()));
    // A chunk is no command: the last command stays the upload's begin, so
    // a chunk's reply is recognised by its sequence number.
    m_state = SESSION_UPLOAD;
    AwaitReply();
    // Subtracted after the percentage was worked out, so the row shows the progress before this
    // chunk, and the first chunk shows that of an untouched transfer.
    m_remaining -= (uint32_t)chunk.size();
}

CString CSocketTrov::MachineOutputPath(const CString& path) const
{
    // With several machines in one run each log gets its own file.
    CMachine* machine = Head();
    // Uses the count from Start, not the list's present length: the last of three machines is
    // alone in the list but still needs a name of its own.
    if (m_machineCount <= 1 || !machine)
        return path;
    return MachineLogPath(path, machine->m_address.GetValue());
}

bool CSocketTrov::WriteDownloadPiece(const unsigned char* data, size_t length, bool first)
{
    // The first piece picks the temporary name and later pieces append to it. If all 99 candidates
    // exist, m_partPath stays empty and the download fails like one whose file cannot be opened.
    if (first) {
        DropPartialDownload();
        // The first free name of the chosen file's name + ".part",
        // ".part2", ...: a file of the user's is never written over.
        m_partPath.Empty();
        for (int i = 1; i < 100 && m_partPath.IsEmpty(); ++i) {
            CString candidate = m_downloadPath + ".part";
            if (i > 1)
                candidate.AppendFormat("%d", i);
            if (::GetFileAttributesA(candidate) == INVALID_FILE_ATTRIBUTES)
                m_partPath = candidate;
        }
    }
    // Opened and closed for each piece, so no file handle has to be tracked between notifications.
    FILE* file = m_partPath.IsEmpty() ? nullptr : std::fopen(m_partPath, first ? "wb" : "ab");
    bool written = file != nullptr;
    if (file) {
        // Set as soon as the file exists, before writing, so that a failed write still has its
        // file removed by DropPartialDownload.
        m_downloadOpen = true;
        if (length && g_appSeams.downloadWrite(data, length, file) != length)
            written = false;
        // Buffered data may reach the disk only at the close, so its result counts as much as that
        // of the write.
        if (g_appSeams.downloadClose(file) != 0)
            written = false;
    }
    if (!written) {
        // Never a partial file reported as complete, and the chosen file
        // stays as it was.
        FailDownloadWrite();
        return false;
    }
    int percent = TransferPercent(m_receive.DownloadTotal(), m_receive.DownloadRemaining());
    // The first piece is shown regardless, because m_shownPercent may still hold the same number
    // from an earlier transfer.
    if (first || percent != m_shownPercent) {
        char text[32];
        std::snprintf(text, sizeof text, "Got %02d%%", percent);
        SetRowStatus(Head(), text, FALSE);
        m_shownPercent = percent;
    }
    return true;
}

bool CSocketTrov::FinishDownload()
{
    if (!m_downloadOpen)
        return true;
    // A write that fills the volume is not always reported, neither by the
    // write nor by the close: only a file on disk as long as the controller
    // announced may take the place of the chosen one.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301 bytes.
    if (!::GetFileAttributesExA(m_partPath, GetFileExInfoStandard, &data) ||
        ((uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow) != (uint64_t)m_receive.DownloadTotal()) {
        FailDownloadWrite();
        return false;
    }
    // The temporary file's name is the target's plus a suffix, so both are in the same folder and
    // the move is a rename. WRITE_THROUGH makes the call return only once the move is on disk.
    if (::MoveFileExA(m_partPath, m_downloadPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // From here the file is the finished download; with the flag still set, ConnectNext would
        // try to remove the temporary path.
        m_downloadOpen = false;
        return true;
    }
    FailDownloadWrite();
    return false;
}

void CSocketTrov::FailDownloadWrite()
{
    DropPartialDownload();
    SetRowStatus(Head(), "Can't write local file", TRUE);
    m_waiting = FALSE;
    m_receive.Stop();
    // Comes last because it connects to the next machine, whose state the lines above would
    // otherwise overwrite.
    EndMachineStep(1);
}

bool CSocketTrov::DropPartialDownload()
{
    if (!m_downloadOpen)
        return false;
    // Clearing the flag first makes repeated calls harmless, and the flag limits removal to a file
    // this object opened itself.
    m_downloadOpen = false;
    std::remove(m_partPath);
    return true;
}

// The payload is the kind with its terminator, so "UPDATE" sends 7 bytes. m_total, m_remaining and
// the data source must be set beforehand, as the reply starts the chunks. The 0 returned is
// OperationStep's value for a step still in progress.
int CSocketTrov::BeginUpload(const char* kind)
{
    SendCommand(CMD_BEGIN_UPLOAD, 0, SESSION_UPLOAD, kind, (int)std::strlen(kind) + 1);
    return 0;
}

// ---------------------------------------------------------------------------
// Operation steps

void CSocketTrov::RunOperationStep()
{
    // 0 means a further command is under way and its reply will lead back here; 1 or 2 ends the
    // machine's step and is added to the progress.
    int result = OperationStep(m_state);
    if (result >= 1)
        EndMachineStep(result);
}

// state is the exchange just completed, starting with SESSION_LOGIN, and each operation is a chain
// of such states. A state the operation has no step for gives 2.
int CSocketTrov::OperationStep(int state)
{
    CMachine* machine = Head();
    if (!machine)
        return 2;
    switch (m_operation) {
    case OP_RESTART:
        if (state == SESSION_LOGIN) {
            SetRowStatus(machine, "Stopping runtime", FALSE);
            SendCommand(CMD_RUNTIME, RUNTIME_STOP, SESSION_STOP_RESULT, nullptr, 0);
            return 0;
        }
        if (state == SESSION_STOP_RESULT) {
            SetRowStatus(machine, "Restarting runtime", FALSE);
            SendCommand(CMD_RUNTIME, (uint16_t)m_restartValue, SESSION_RESTART_RESULT, nullptr, 0);
            return 0;
        }
        if (state == SESSION_RESTART_RESULT) {
            SetRowStatus(machine, "Ok.", FALSE);
            return 1;
        }
        return 2;

    case OP_FIRMWARE:
    case OP_IO_FIRMWARE: {
        bool io = m_operation == OP_IO_FIRMWARE;
        if (state == SESSION_LOGIN) {
            // An image left from an earlier machine must go, since the next board may be of
            // another type. SendNextChunk reads from the file when m_image is null.
            FreeImage();
            std::string failure;
            bool zipped = false;
            if (!PrepareFirmwareUpload(machine->m_boardType, m_sourcePath, io, &m_image, &m_total, &failure,
                                       &zipped)) {
                if (zipped)
                    AppMessageBox(failure.c_str());
                return 2;
            }
            m_uploadPath = m_sourcePath;
            m_remaining = m_total;
            // No real percentage equals -1, so the first chunk's status is shown.
            m_shownPercent = -1;
            return BeginUpload(io ? "IOFIRMWARE" : "UPDATE");
        }
        if (state == SESSION_UPLOAD) {
            // SESSION_DONE means no reply is awaited: the step ends right after the command is
            // sent.
            SendCommand(CMD_RUNTIME, io ? RUNTIME_START_IO_UPGRADE : RUNTIME_RESTART_FIRMWARE, SESSION_DONE, nullptr, 0);
            SetRowStatus(machine, io ? "Ok. IO Upgrade Started." : "Ok. Restarted.", FALSE);
            return 1;
        }
        return 2;
    }

    case OP_INSTALL_APP:
        if (state == SESSION_LOGIN) {
            SetRowStatus(machine, "Sending App.", FALSE);
            // The install file is built for each machine separately, so the previous machine's is
            // given up here.
            delete m_installFile;
            m_installFile = new CInstallTempFile();
            CString failure;
            if (!BuildMachineInstallFile(*machine, m_sourcePath, m_dataSetName, *m_installFile, &failure)) {
                if (!failure.IsEmpty())
                    SetRowStatus(machine, failure, TRUE);
                return 1;
            }
            m_uploadPath = m_installFile->GetPath();
            FILE* file = std::fopen(m_uploadPath, "rb");
            // -1 stands for a file that could not be opened or measured; a size of 0 still counts
            // as valid.
            long size = -1;
            if (file) {
                if (std::fseek(file, 0, SEEK_END) == 0)
                    size = std::ftell(file);
                std::fclose(file);
            }
            if (size < 0) {
                m_installFile->Remove();
                return 1;
            }
            m_total = m_remaining = (uint32_t)size;
            m_shownPercent = -1;
            return BeginUpload("APPLICATION");
        }
        if (state == SESSION_UPLOAD) {
            // Not before the upload is complete, as SendNextChunk opens this path again for each
            // chunk.
            if (m_installFile)
                m_installFile->Remove();
            SendCommand(CMD_RUNTIME, RUNTIME_INSTALL_APP, SESSION_INSTALL_RESULT, nullptr, 0);
            SetRowStatus(machine, "Installing App.", FALSE);
            return 0;
        }
        // The installation is followed by a stop and then a restart, each sent only after the one
        // before has succeeded.
        if (state == SESSION_INSTALL_RESULT) {
            SendCommand(CMD_RUNTIME, RUNTIME_STOP, SESSION_STOP_RESULT, nullptr, 0);
            return 0;
        }
        if (state == SESSION_STOP_RESULT) {
            if (m_installKeep) {
                SendCommand(CMD_RUNTIME, RUNTIME_RESTART_KEEP, SESSION_DONE, nullptr, 0);
                SetRowStatus(machine, "App Installed. Restarted.", FALSE);
            } else {
                SendCommand(CMD_RUNTIME, RUNTIME_RESTART_CLEAR, SESSION_DONE, nullptr, 0);
                SetRowStatus(machine, "App Installed. Restarted and cleared totals.", FALSE);
            }
            return 1;
        }
        return 2;

    case OP_BACKUP:
        if (state == SESSION_LOGIN) {
            SetRowStatus(machine, "Requesting Backup.", FALSE);
            CTime now = CTime::GetCurrentTime();
            // The MAC and configuration name come from the controller: only
            // safe characters reach the file name, so it stays in the folder.
            m_outputPath = BuildBackupPath(m_backupFolder, machine->m_mac, machine->m_config, now.GetYear(),
                                           now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(),
                                           now.GetSecond());
            // m_outputPath is overwritten as well, so GetOutputPath names the backup requested
            // last.
            m_downloadPath = m_outputPath;
            std::vector<unsigned char> request = BackupRequestPayload();
            SendCommand(CMD_GET_FILE, 0, SESSION_DOWNLOAD, request.data(), (int)request.size());
            return 0;
        }
        if (state == SESSION_DOWNLOAD) {
            SetRowStatus(machine, "Backup Complete.", FALSE);
            return 1;
        }
        return 2;

    case OP_EVENT_LOG:
        if (state == SESSION_LOGIN) {
            SetRowStatus(machine, "Requesting Event Log.", FALSE);
            // Here m_outputPath stays as the caller set it, because each further machine derives
            // its own name from it.
            m_downloadPath = MachineOutputPath(m_outputPath);
            std::vector<unsigned char> request = EventLogRequestPayload();
            SendCommand(CMD_GET_LOG, 0, SESSION_DOWNLOAD, request.data(), (int)request.size());
            return 0;
        }
        if (state == SESSION_DOWNLOAD) {
            SetRowStatus(machine, "Event Log Retrieved.", FALSE);
            return 1;
        }
        return 2;

    case OP_SEND_COMMAND:
        if (state == SESSION_LOGIN) {
            SetRowStatus(machine, "Sending Command.", FALSE);
            if (m_buildCommand) {
                // The identity of this run is in the machine now.
                std::string text = m_buildCommand(*machine);
                // Used once per run: a second machine in the same run finds neither builder nor
                // text and ends with 2.
                m_buildCommand = nullptr;
                if (text.empty())
                    return 2;
                TakeCommandText(text.c_str());
            }
            if (!m_xmlCommand)
                return 2;
            SendCommand(CMD_XML_COMMAND, 0, SESSION_COMMAND_RESULT, m_xmlCommand, (int)std::strlen(m_xmlCommand) + 1);
            // The text can go at once, because the framed message holds its own copy and any
            // unsent part is kept in m_unsent.
            std::free(m_xmlCommand);
            m_xmlCommand = nullptr;
            return 0;
        }
        if (state == SESSION_COMMAND_RESULT)
            return 1;
        return 2;

    default:
        return 2;
    }
}

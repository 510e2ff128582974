// The handheld's core library as this system uses it: code-page conversion, the
// runtime's number and text functions on 16-bit characters, the heap and the local
// heap, the thread's last-error code, system colours, files and the program path.
// The "ANSI code page" is UTF-8; a character with no UTF-8 form becomes '?'.
// Paths use the handheld's separator, the backslash: the file calls turn it into the
// Linux slash, and GetModuleFileNameW hands the program's path out with backslashes.
// Linux names that hold a backslash or bytes that are not UTF-8 are carried in a
// private-use escape that converts back exactly (platform/core/PathForms.h).
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdio>

// ---- Code-page conversion -------------------------------------------------------------

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// Converts wide text to ANSI (UTF-8). wideCount -1 means "up to and including the
// terminator". With bufferSize 0 returns the bytes needed; otherwise the bytes written,
// or 0 when the buffer is too small (last error 122); the buffer then holds an empty text.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR buffer,
                        int bufferSize, LPCSTR defaultChar, BOOL* usedDefault);

// Converts ANSI (UTF-8) bytes to wide text; invalid bytes become U+FFFD. byteCount -1
// means "up to and including the terminator". With bufferCount 0 returns the wide
// characters needed; otherwise the count written, or 0 (last error 122, empty text in the
// buffer) when the buffer is too small.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int byteCount, LPWSTR buffer,
                        int bufferCount);

// ---- Runtime library on 16-bit characters ----------------------------------------------

// Writes the text of value in the radix (2 to 36) into buffer; returns buffer.
char16_t* _itow(int value, char16_t* buffer, int radix);
// The leading decimal integer after white space and one sign; 0 when there are no
// digits. A number outside 32 bits clamps to the nearest 32-bit bound.
long _wtol(const char16_t* text);

std::size_t wcslen(const char16_t* text);
char16_t* wcscpy(char16_t* dest, const char16_t* src);
char16_t* wcsncpy(char16_t* dest, const char16_t* src, std::size_t count);
char16_t* wcscat(char16_t* dest, const char16_t* src);
int wcscmp(const char16_t* a, const char16_t* b);
const char16_t* wcsstr(const char16_t* text, const char16_t* pattern);
const char16_t* wcschr(const char16_t* text, char16_t c);
const char16_t* wcsrchr(const char16_t* text, char16_t c);

// printf-style formatting into a 16-bit buffer of count characters (terminator
// included). Supports %d %i %u %x %X %c %s (char16_t* text) %f %e %g %% with flags,
// width and precision. Returns the characters written, or -1 when truncated.
int swprintf(char16_t* buffer, std::size_t count, const char16_t* format, ...);
// The handheld's wsprintfW: %d %u %x %X %c %s %% only, into a buffer assumed large
// enough (at most 1024 characters are written). Returns the characters written.
int wsprintfW(char16_t* buffer, const char16_t* format, ...);

// ---- Random numbers --------------------------------------------------------------------

// Fills the buffer with bytes from the kernel's random source; FALSE (last error set)
// when it cannot.
BOOL CeGenRandom(DWORD length, BYTE* buffer);

// ---- Memory ----------------------------------------------------------------------------

// The general heap. Never returns null: when memory runs out the process ends with a
// clear message on standard error, instead of a null dereference later.
void* heapAllocate(std::size_t bytes);
void heapRelease(void* block);

constexpr UINT LMEM_FIXED = 0x0000;
// The local heap: null on failure, content not cleared.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL block);

// ---- Last error ------------------------------------------------------------------------

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILE_TOO_LARGE = 223;

void SetLastError(DWORD code);
DWORD GetLastError();

// ---- System colours --------------------------------------------------------------------

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;

// The COLORREF of a system colour. The index may carry SYS_COLOR_INDEX_FLAG; only the
// low byte is looked at. An index past the table gives black.
COLORREF GetSysColor(int index);

// ---- Files and the program path --------------------------------------------------------

// Opens a file whose UTF-16 path (backslashes allowed) is turned into a Linux path.
// Modes: r, w, a, each with an optional b, t (ignored) and +. Null for any other mode.
std::FILE* _wfopen(const char16_t* path, const char16_t* mode);
// Writes wide text to a stream as UTF-8. Returns a non-negative number, or EOF (-1).
int fputws(const char16_t* text, std::FILE* stream);

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_FLAG_OPEN_REPARSE_POINT = 0x00200000;

struct SECURITY_ATTRIBUTES;

// Opens or creates a plain file; INVALID_HANDLE_VALUE with the last error on failure,
// also for a folder, a FIFO or a device, and it never waits for one. The handle is a
// slot in a table of open files, never a raw pointer.
// - access 0 (with OPEN_EXISTING only) asks about the file without reading it: the
//   handle serves GetFileSize and as a template, needing no read permission.
// - CREATE_NEW is exclusive and follows no link: whatever stands under the name, a
//   link included, makes it fail with ERROR_ALREADY_EXISTS.
// - FILE_FLAG_OPEN_REPARSE_POINT in flags: a symbolic link is not followed, and since
//   a link is no plain file, the call fails.
// - templateFile, when it is an open handle of a plain file, gives a file that
//   CREATE_NEW makes its permission bits. Otherwise a new file is private to the user,
//   0600 less the umask: the handheld has one user, and a Linux desktop may have more.
//   A new file is made with those bits and never more open than they are: where the
//   umask takes some of a template's bits away, they are given back afterwards.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
// The low 32 bits of the size; the high part goes to *sizeHigh when given.
// INVALID_FILE_SIZE for an invalid handle.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Reads or writes through a handle from CreateFileW; FALSE with the last error on failure.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, void* overlapped);
// Writes what the file holds through to the disk (fsync); FALSE with the last error.
BOOL FlushFileBuffers(HANDLE file);
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
// Moves the handle's file pointer by distance (with the high part in *distanceHigh when
// given) from the start, the pointer or the end; returns the low 32 bits of where it now
// stands, or INVALID_SET_FILE_POINTER with the last error set.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
// Ends the file where the handle's file pointer stands (a file just opened: at 0, which
// empties it); FALSE with the last error. A file made longer has the room for its new
// bytes given to it on the disk then, as the handheld's file system gives the clusters,
// so a full disk refuses the growth here and not a later write.
BOOL SetEndOfFile(HANDLE file);
BOOL CloseHandle(HANDLE handle);
// INVALID_FILE_ATTRIBUTES when there is no such file; FILE_ATTRIBUTE_DIRECTORY for a
// folder; FILE_ATTRIBUTE_NORMAL, or FILE_ATTRIBUTE_READONLY, for a file.
DWORD GetFileAttributesW(LPCWSTR path);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
// Renames a file in one step; with MOVEFILE_REPLACE_EXISTING an existing target is
// replaced atomically (the Linux rename). Without it an existing target makes the call
// fail with ERROR_ALREADY_EXISTS.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL DeleteFileW(LPCWSTR path);
// Makes one folder, private to the user (0700, as a folder for the user's own state
// is); FALSE with ERROR_ALREADY_EXISTS when the name is taken, by whatever.
BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* security);

constexpr DWORD MAX_PATH = 260;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
// The user's folder of the kind asked for, in the handheld's form without a trailing
// backslash, into a buffer of MAX_PATH characters. CSIDL_LOCAL_APPDATA is where a
// program keeps what it writes for this user: $XDG_STATE_HOME, or ~/.local/state when
// that is unset, empty or not an absolute path; FALSE when $HOME is no absolute path
// either, or the folder does not fit. With create, missing folders on the way are made
// (0700 each).
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// This platform's own, since the handheld writes no diagnostics: one line on standard
// error, "tolvan: WHAT PATH: REASON", with the path in its Linux form and the reason the
// error code in words.
void reportPathFailure(const char* what, LPCWSTR path, DWORD error);

// The full path of the running program (backslash separated), terminated; returns its
// length. When it does not fit, the buffer holds the first size - 1 characters, the
// result is size and the last error ERROR_INSUFFICIENT_BUFFER: a result of size or more
// never names the program. 0 when there is no buffer. The module handle is ignored.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

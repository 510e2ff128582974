// The handheld's drawing services as the code above the platform sees them: brushes,
// pens, fonts, device contexts, shapes, edges, text and icons. Window painting
// (BeginPaint, GetDC, PAINTSTRUCT) belongs to the window manager's WindowServices.h; the
// door through which a device context reaches its pixels is DrawingTarget.h.
// This header pulls in no Linux, cairo or pango header.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

struct HPEN__;
using HPEN = HPEN__*;

// ---- Fonts -----------------------------------------------------------------------------

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    LONG lfHeight; // > 0: cell height in pixels; < 0: character height; 0: the default
    LONG lfWidth;  // average character width; 0: the face's own
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight; // 0 is the default (normal), 400 normal, 700 bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
    LONG tmHeight; // ascent + descent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;

HFONT CreateFontIndirectW(const LOGFONTW* font);

// ---- Brushes, pens and stock objects ---------------------------------------------------

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

HBRUSH CreateSolidBrush(COLORREF colour);
// A brush of a system colour, owned by the system: DeleteObject leaves it alone.
// Painting calls also take (HBRUSH)(COLOR_x + 1), as a window class background does.
HBRUSH GetSysColorBrush(int index);
HPEN CreatePen(int style, int width, COLORREF colour);
// Stock objects are never deleted; an unknown index gives null.
HGDIOBJ GetStockObject(int index);
// Deleting a stock object or a null, unknown or already deleted handle does nothing and
// returns FALSE. An object still selected into a device context is deleted there too:
// the context falls back to its stock default.
BOOL DeleteObject(HGDIOBJ object);
// Fonts fill a LOGFONTW, brushes a LOGBRUSH, pens a LOGPEN. Returns the bytes written,
// or 0 for an unknown handle or a buffer that is too small; a null buffer asks the size.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
// Returns the previously selected object of the same kind, or null when the handle is
// not a brush, pen or font (or the context is unknown).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// ---- Device context state --------------------------------------------------------------

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Each setter returns the previous value (0 or CLR_INVALID for an unknown context).
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

// Saves the colours, modes, selected objects, pen position and extra clip. Returns the
// new depth (1 for the first save) or 0. RestoreDC takes a depth, or -1 for the last.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// Clip results, as the handheld reports them.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// Leaves the rectangle out of the drawable area. Several exclusions accumulate.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounding box of what the context may draw, in its own coordinates.
int GetClipBox(HDC dc, RECT* box);

// ---- Shapes ----------------------------------------------------------------------------

// Rectangles cover left..right-1 and top..bottom-1. The integer return values follow
// the handheld: nonzero on success, 0 for an unknown context or bad arguments.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Outlined with the selected pen, filled with the selected brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws from the pen position up to, not including, the end point.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// CLR_INVALID outside the drawable area.
COLORREF GetPixel(HDC dc, int x, int y);

// ---- Edges and focus -------------------------------------------------------------------

constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = 0x0003;
constexpr UINT BDR_INNER = 0x000C;
constexpr UINT BDR_RAISED = 0x0005;
constexpr UINT BDR_SUNKEN = 0x000A;

constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// BF_ADJUST shrinks *rect by the edge drawn; BF_MIDDLE fills the inside with the button face.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
// A dotted frame drawn by inverting, so drawing it twice removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

// ---- Text ------------------------------------------------------------------------------

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// A count of -1 means the text is zero-terminated.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// dx, when given, holds the advance of each character in pixels.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
// Returns the height of the text drawn (or measured, with DT_CALCRECT), 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// The extent of each prefix: widths[i] is the width of text[0..i]. *fit counts the
// characters whose prefix fits in maxWidth (when fit is given).
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxWidth, INT* fit, INT* widths,
                           SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// ---- Icons -----------------------------------------------------------------------------

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

// "ICON0" (or the numeric id 0 and 1 through MAKEINTRESOURCE) is the program's own
// icon. Any instance is accepted, since the icon is built into the program.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// The program's icon is the only icon of any program file: index 0 of an executable file
// gives it at 32x32 (large) and 16x16 (small); other files have no icons. Returns the number of
// icons extracted; with both out pointers null and index -1, the number of icons in the file.
UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count);
BOOL DestroyIcon(HICON icon);
// Draws the icon scaled to cx by cy (0 for its own size), blended over what is there.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// The icon's image at size x size pixels (16 or 32; another size is scaled from the
// nearest), as 0xAARRGGBB words with straight (not premultiplied) alpha, row by row.
// False for an unknown icon.
bool iconImage(HICON icon, int size, std::vector<std::uint32_t>& argb);

// Icon and resource ids given as numbers.
inline LPCWSTR MAKEINTRESOURCEW(WORD id) {
    return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id));
}

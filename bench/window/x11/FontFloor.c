/* The floor of start-up for a program built like the tool: open an X window the tool's
 * size, load pango with the four fonts the tool uses, draw a line in each into a cairo
 * image, present the image with XPutImage, and wait to be killed. Nothing is cached or
 * skipped that a real program could not skip. With --offscreen it draws and exits without
 * an X connection, the floor of a headless start. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <stdio.h>
#include <string.h>

enum { Width = 220, Height = 128 };

/* The tool's four fonts: the form's (Arial 8), the count and host boxes' (MS Sans Serif
 * 10), the button's (Arial 9) and the log's (MS Sans Serif 8). Each face maps to
 * Liberation Sans; a size of N asks for a cell (ascent + descent) of N + 6 pixels, and
 * Liberation Sans's cell is 1.1172 of its em (2288 of 2048 units). */
static const struct {
    double em;
    const char* text;
} fonts[] = {
    {14 / 1.1172, "Tolvan v1.9 [vYTE]"},
    {16 / 1.1172, "127.0.0.1   99"},
    {15 / 1.1172, "Ping"},
    {14 / 1.1172, " 127.0.0.1: size=32 time=0"},
};

static void drawLines(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    /* The tool's rendering: greyscale antialiasing, slight hinting, whole-pixel metrics. */
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    PangoFontDescription* description = pango_font_description_from_string("Liberation Sans");
    for (size_t i = 0; i < sizeof fonts / sizeof fonts[0]; ++i) {
        pango_font_description_set_absolute_size(description, fonts[i].em * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, fonts[i].text, -1);
        cairo_move_to(cr, 4, 4 + 28 * (double)i);
        pango_cairo_show_layout(cr, layout);
    }
    pango_font_description_free(description);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

static void present(Display* display, Window window, GC gc, cairo_surface_t* surface) {
    XImage* image = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24,
                                 ZPixmap, 0, (char*)cairo_image_surface_get_data(surface), Width,
                                 Height, 32, cairo_image_surface_get_stride(surface));
    XPutImage(display, window, gc, image, 0, 0, 0, 0, Width, Height);
    image->data = NULL; /* the surface owns the pixels */
    XDestroyImage(image);
    XFlush(display);
}

int main(int argc, char** argv) {
    const int offscreen = argc > 1 && strcmp(argv[1], "--offscreen") == 0;
    Display* display = NULL;
    Window window = 0;
    if (!offscreen) {
        display = XOpenDisplay(NULL);
        if (display == NULL) {
            fputs("font floor: cannot open the X display\n", stderr);
            return 1;
        }
        XSetWindowAttributes attributes = {0};
        attributes.event_mask = ExposureMask;
        window =
            XCreateWindow(display, DefaultRootWindow(display), 10, 72, Width, Height, 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &attributes);
        XStoreName(display, window, "font floor");
        XMapWindow(display, window);
        XFlush(display); /* the server maps the window while the fonts load */
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    drawLines(surface);
    if (offscreen) {
        cairo_surface_destroy(surface);
        return 0;
    }
    GC gc = XCreateGC(display, window, 0, NULL);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            present(display, window, gc, surface);
        }
    }
}

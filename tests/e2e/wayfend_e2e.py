"""Shared pieces of Wayfend's end-to-end tests, gathered from the modules that hold them: the X
display and its windows (e2e_display), the program and its folder (e2e_program), input as a user
gives it (e2e_input), and the sites and servers on loopback (e2e_sites). Tests import them from
here."""

from e2e_display import (  # noqa: F401
    xdotool, find_windows, xlib, x_display, request_close, wait_until_handled, TREE_X, TREE_ROOT_Y, WEBSITE_ROW_Y,
    PAGE_ORIGIN, ADDRESS_BOX, visible_windows, window_name, tooltip_windows, window_geometry, window_origin,
    WM_NAME_SCRIPT, WindowManager, WindowManagerPerClass, HELPER_PYTHON, ScreenImage, BUTTON_TOP_EDGE,
    BUTTON_BOTTOM_EDGE, BUTTON_CORNER, find_buttons, wait_for_steady_image, INK, OtherApplicationWindow, write_png,
    SCREENSHOT_DIR, save_screenshot, ScreenshotOnFailure, wait_until_closed, wait_until_drawn,
)

from e2e_program import (  # noqa: F401
    PROGRAM_DIR, WAYFENDCTL, use_program_dir, ProgramFolder, RunningProcess, RunningProgram, built_locale,
    write_sites_list, NOBODY, as_unprivileged, start_unprivileged, wait_until, MainWindowFixture,
)

from e2e_input import (  # noqa: F401
    press_key, wait_until_keys_handled, dismiss_message_box, answer_message_box, click_at, DOUBLE_CLICK_TIME, drag,
    HELPER_TITLE, HELPER_SOURCE_POINT, HELPER_SINK_POINT, DesktopHelper, MENU_FRAME, GREYED_TEXT_DARKEST,
    MenuEntryImage, open_menu, hover_entry, close_menu, choose_context_entry, read_clipboard, write_clipboard,
    wait_for_menu, open_context_menu, wait_for_window, type_text,
)

from e2e_sites import (  # noqa: F401
    LoopbackSite, make_self_signed_certificate, TlsLoopbackSite, ROW_PITCH, ROW_WIDTH, COLUMN_PITCH, ROWS_PER_COLUMN,
    rows_page, row_point, GuardedProgram, Case, LATE_ESCAPE_GRACE, EscapeTestCase, hold_responses, hold_responses_until,
    HUNGRY_PAGE,
)

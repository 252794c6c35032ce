"""The clock on screens of every size. A saved size larger than the screen
opens cut to the screen in the face's proportions, wholly on it; the default
face fits a small screen the same way; and a clock that a shrinking screen
hides, wholly or in part, or leaves larger than the screen, comes back onto
it (under openbox too, which may first leave a sliver of it on the screen). With
two screens of different sizes, a clock is measured against the one it is on,
never against the box around both; one that the user dragged across both,
onto a screen that cannot hold it, keeps its place and size through a zoom
step in, a corner drag down, turns and a screen added elsewhere. Judged by
the server: the window's place and size, the screenshot, a resize from the
lower right corner, and the settings that Quit saves."""

import unittest

from kivra_e2e import ClockTestCase, Face, XServer, corrected, poll, write_settings

# A background the empty screen never shows, so that a window covering the
# desktop in it is seen.
BACKGROUND = 0x203040


class ScreenCase(ClockTestCase):

    def open_clock(self, server, rotation=0, **place):
        settings = {f"WinMain.{k}": v for k, v in place.items()}
        write_settings(self.home, ColorBG=f"&h00{BACKGROUND:06X}", Rotation=rotation, **settings)
        return self.start(server=server)

    def assert_face_fits_the_screen(self, clock, rotation, geometry, screen=None):
        """The window stands at `geometry`, wholly on the screen (`screen`,
        as (left, top, width, height), when the server has several), in the
        face's proportions, shows a whole face and leaves the rest of the
        screen uncovered."""
        self.assertEqual(clock.wait_geometry(geometry), geometry)
        sx, sy, sw, sh = screen = screen or (0, 0) + clock.server.size
        self.assertTrue(holds(screen, geometry),
                        f"the window at {geometry} is not wholly on the {sw} x {sh} screen at {sx}, {sy}")
        self.assert_face_whole(clock, rotation, geometry)

    def assert_face_whole(self, clock, rotation, geometry):
        """The window stands at `geometry`, on one screen or across several,
        in the face's proportions, shows a whole face and leaves the rest of
        the framebuffer uncovered."""
        server = clock.server
        self.assertEqual(clock.wait_geometry(geometry), geometry)
        x, y, w, h = geometry
        ratio = w / h if rotation in (0, 2) else h / w
        self.assertLessEqual(abs(ratio / 3.4 - 1.0), 0.05, f"{w} x {h} is off the face's proportions")

        def painted():
            shot = server.screenshot()
            face = Face(shot, geometry, rotation)
            return (face, shot) if not face.problems(unlit=0x7F7F7F) else None
        face, shot = poll(painted, 3) or (Face(server.screenshot(), geometry, rotation), None)
        self.assertEqual(face.problems(), [], "the face is not whole")
        covered = [(px, py) for px in range(0, shot.width, 8) for py in range(0, shot.height, 8)
                   if not (x <= px < x + w and y <= py < y + h) and shot.pixel(px, py) == BACKGROUND]
        self.assertEqual(covered[:5], [], "the clock's background shows outside its window")

    def assert_corner_resizes(self, clock, rotation):
        """A drag from the lower right corner shrinks the clock; returns its
        new place and size."""
        x, y, w, h = clock.geometry()
        clock.drag(w - 3, h - 3, -(w // 4), -(h // 4))
        wanted = (x, y) + corrected(w - w // 4, h - h // 4, rotation)
        self.assertEqual(clock.wait_geometry(wanted), wanted, "the corner did not resize the clock")
        return wanted

    def assert_quit_saves(self, clock, geometry):
        clock.choose("Quit")
        self.assertEqual(clock.wait_exit(), 0, clock.output())
        saved = clock.settings()
        self.assertEqual(tuple(saved[f"WinMain.{k}"] for k in ("Left", "Top", "Width", "Height")), geometry,
                         "Quit saved another place than the clock had")


class Screens(ScreenCase):

    def test_a_saved_size_larger_than_the_screen_opens_cut_to_it_in_proportion(self):
        # 1600 x 1200: cut by the same factor on both sides, and moved the
        # least way to lie wholly on the screen.
        cases = (
            (0, (100000, 30000), (0, 40, 1600, 480)),
            (1, (30000, 100000), (10, 0, 360, 1200)),
        )
        for rotation, (width, height), shown in cases:
            with self.subTest(rotation=rotation, size=(width, height)):
                server = self.new_server()
                clock = self.open_clock(server, rotation, Left=10, Top=40, Width=width, Height=height)
                self.assert_face_fits_the_screen(clock, rotation, shown)
                resized = self.assert_corner_resizes(clock, rotation)
                self.assert_quit_saves(clock, resized)

    def test_the_default_face_fits_a_small_screen(self):
        server = self.new_server(size=(320, 240))
        clock = self.open_clock(server)
        self.assert_face_fits_the_screen(clock, 0, (0, 40, 320, 94))
        self.assert_quit_saves(clock, (0, 40, 320, 94))

    def test_a_clock_the_shrinking_screen_leaves_behind_comes_back(self):
        # Xephyr's screen shrinks from 1600 x 1200 to 800 x 600 under the clock.
        cases = (
            ("on no screen", (1000, 900, 510, 150), (1000, 900, 510, 150), (290, 450, 510, 150)),
            ("partly hidden", (700, 300, 510, 150), (700, 300, 510, 150), (290, 300, 510, 150)),
            ("larger than the screen", (1000, 900, 1200, 353), (400, 847, 1200, 353), (0, 365, 800, 235)),
        )
        for name, place, shown, back in cases:
            with self.subTest(name):
                host = XServer(window_manager="", size=(1700, 1300))
                self.addCleanup(host.close)
                server = self.new_server(host=host)
                left, top, width, height = place
                clock = self.open_clock(server, Left=left, Top=top, Width=width, Height=height)
                self.assert_face_fits_the_screen(clock, 0, shown)
                server.resize_screen(800, 600)
                self.assert_face_fits_the_screen(clock, 0, back)
                self.assert_quit_saves(clock, back)


BIG, SMALL = (2560, 1440), (1366, 768)


class TwoScreens(ScreenCase):
    """A 2560 x 1440 screen and a 1366 x 768 one side by side, both ways
    round: an Xephyr whose framebuffer holds both, split into two RandR
    monitors, which Qt takes for two screens (and openbox for two heads).
    The framebuffer below the small screen is shown by no screen."""

    def two_screens(self, small_on_the_left):
        """The server, and the big and the small screen as (left, top, width, height)."""
        big = (SMALL[0] if small_on_the_left else 0, 0) + BIG
        small = (0 if small_on_the_left else BIG[0], 0) + SMALL
        host = XServer(window_manager="", size=(BIG[0] + SMALL[0] + 100, BIG[1] + 100))
        self.addCleanup(host.close)
        return self.new_server(size=(BIG[0] + SMALL[0], BIG[1]), host=host, monitors=(big, small)), big, small

    def shown_on(self, clock, screen, rotation, size):
        """Waits for the clock to show about `size` (the rounding of a cut side
        is the framework's own) wholly on `screen`, in the face's proportions,
        with a whole face; returns its place and size."""
        def near():
            g = clock.server.settled_geometry(clock.window)
            return g if all(abs(a - b) <= 1 for a, b in zip(g[2:], size)) else None
        geometry = poll(near, 5) or clock.geometry()
        self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(geometry[2:], size)),
                        f"the clock stands at {geometry}, not about {size} on the screen at {screen}")
        self.assert_face_fits_the_screen(clock, rotation, geometry, screen)
        return geometry

    def test_a_size_no_screen_holds_opens_on_the_screen_holding_most_of_it(self):
        # 5100 x 1500 at 10, 40: most of it lies on the big screen, which
        # shows it cut to 2560 x 753, moved as little as will put it wholly there.
        for small_on_the_left in (False, True):
            with self.subTest(small_on_the_left=small_on_the_left):
                server, big, _ = self.two_screens(small_on_the_left)
                clock = self.open_clock(server, Left=10, Top=40, Width=5100, Height=1500)
                geometry = (big[0], 40) + (2560, 753)
                self.assert_face_fits_the_screen(clock, 0, geometry, big)
                self.assert_quit_saves(clock, geometry)

    def test_the_small_screen_holds_a_clock_at_open_on_rotate_and_on_zoom(self):
        for small_on_the_left in (False, True):
            with self.subTest(small_on_the_left=small_on_the_left):
                server, _, small = self.two_screens(small_on_the_left)
                left = small[0]

                # A clock that the small screen holds stays where it was put.
                clock = self.open_clock(server, Left=left + 100, Top=300, Width=510, Height=150)
                self.assert_face_fits_the_screen(clock, 0, (left + 100, 300, 510, 150), small)
                self.assert_quit_saves(clock, (left + 100, 300, 510, 150))

                # 1530 x 450 is cut to the small screen's width, turned to its
                # height, and turned back to what it showed at open.
                clock = self.open_clock(server, Left=left + 10, Top=40, Width=1530, Height=450)
                opened = self.shown_on(clock, small, 0, (1366, 402))
                clock.choose("Rotate")
                self.shown_on(clock, small, 1, (226, 768))
                clock.choose("Rotate")
                self.assert_face_fits_the_screen(clock, 2, opened, small)
                self.assert_quit_saves(clock, opened)

                # A zoom step past the small screen's width is cut to it.
                clock = self.open_clock(server, Left=left + 10, Top=40, Width=1300, Height=382)
                self.assert_face_fits_the_screen(clock, 0, (left + 10, 40, 1300, 382), small)
                clock.move_mouse(650, 191)
                server.xdotool("keydown", "alt", "click", 4)
                try:
                    zoomed = self.shown_on(clock, small, 0, (1366, 401))
                finally:
                    server.xdotool("keyup", "alt")
                self.assert_quit_saves(clock, zoomed)

    def held_clock(self, small_on_the_left):
        """A 1500 x 441 clock opened on the big screen near its outer edge and
        dragged by its face so that 76 per cent of it lies on the small
        screen, which cannot hold it: it is held there as it is. Returns the
        server, both screens, the clock and where it stands."""
        server, big, small = self.two_screens(small_on_the_left)
        if small_on_the_left:
            opened, dx = (big[0] + big[2] - 100 - 1500, 100, 1500, 441), -2100
        else:
            opened, dx = (100, 100, 1500, 441), 2100
        clock = self.open_clock(server, Left=opened[0], Top=opened[1], Width=opened[2], Height=opened[3])
        self.assert_face_fits_the_screen(clock, 0, opened, big)
        clock.drag(60, 75, dx, 0)
        held = (opened[0] + dx,) + opened[1:]
        self.assert_face_whole(clock, 0, held)
        return server, big, small, clock, held

    def test_a_clock_held_across_two_screens_keeps_its_place_and_size(self):
        gestures = (
            ("a zoom step in", self.zoom_in_on_a_held_clock),
            ("an enlarging corner drag", self.drag_the_corner_of_a_held_clock),
            ("four turns", self.turn_a_held_clock),
            ("a monitor added and removed where the clock is not", self.add_a_monitor_beside_a_held_clock),
        )
        for small_on_the_left in (False, True):
            for name, gesture in gestures:
                with self.subTest(name, small_on_the_left=small_on_the_left):
                    server, big, small, clock, held = self.held_clock(small_on_the_left)
                    shown = gesture(server, big, small, clock, held)
                    self.assert_quit_saves(clock, shown)
                    self.assertEqual(clock.settings()["Rotation"], 0)

    def zoom_in_on_a_held_clock(self, server, big, small, clock, held):
        # Cutting the clock to the small screen (1366 x 402 at its edge)
        # would make it smaller on a step in. The step out after it shows
        # that the wheel reached the clock with Alt held: it makes the clock
        # smaller where it stands.
        x, y, w, h = held
        clock.move_mouse(w // 2, h // 2)
        server.xdotool("keydown", "alt")
        try:
            server.xdotool("click", 4)
            self.assertEqual(server.settled_geometry(clock.window), held, "after a zoom step in")
            server.xdotool("click", 5)
            out = poll(lambda: (lambda g: g if g != held else None)(server.settled_geometry(clock.window)), 5)
        finally:
            server.xdotool("keyup", "alt")
        self.assertIsNotNone(out, "a zoom step out left the clock as it was")
        self.assertEqual(out[:2], (x, y), f"a zoom step out moved the clock to {out}")
        self.assertTrue(out[2] < w and out[3] < h, f"a zoom step out made the clock {out}")
        self.assert_face_whole(clock, 0, out)
        return out

    def drag_the_corner_of_a_held_clock(self, server, big, small, clock, held):
        # The lower right corner lies on a screen in both arrangements.
        x, y, w, h = held
        clock.move_mouse(w - 3, h - 3)
        server.xdotool("mousedown", 1)
        try:
            for step in range(1, 5):
                server.xdotool("mousemove_relative", "--", 0, 10)
                wanted = (x, y, w, h + 10 * step)
                self.assertEqual(clock.wait_geometry(wanted), wanted, f"{10 * step} px down, the button held")
        finally:
            server.xdotool("mouseup", 1)
        # The release gives the face its proportions back.
        self.assertEqual(server.settled_geometry(clock.window), held, "after the release")
        self.assert_face_whole(clock, 0, held)
        return held

    def turn_a_held_clock(self, server, big, small, clock, held):
        for turn in range(1, 5):
            clock.choose("Rotate")
            if turn % 2:
                def turned():
                    g = server.settled_geometry(clock.window)
                    return g if g[3] > g[2] and in_proportion(g, 1) else None
                geometry = poll(turned, 5) or server.settled_geometry(clock.window)
                what = f"after {turn} turns the clock stands at {geometry}"
                self.assertGreater(geometry[3], geometry[2], what)
                self.assertTrue(in_proportion(geometry, 1), what + ", off the turned face's proportions")
                screens = [s for s in (big, small) if holds(s, geometry)]
                self.assertTrue(screens, what + ", not wholly on a screen")
                self.assert_face_fits_the_screen(clock, turn % 4, geometry, screens[0])
            else:
                self.assertEqual(clock.wait_geometry(held), held, f"after {turn} turns")
                self.assert_face_whole(clock, turn % 4, held)
        return held

    def add_a_monitor_beside_a_held_clock(self, server, big, small, clock, held):
        # Below the small screen, where no monitor shows the framebuffer.
        spot = (small[0] + 200, small[1] + small[3] + 232, 100, 100)
        server.add_monitor("kivra-e2e-extra", spot)
        self.wait_for_the_program(clock)
        self.assertEqual(server.settled_geometry(clock.window), held, f"with a monitor added at {spot}")
        server.remove_monitor("kivra-e2e-extra")
        self.wait_for_the_program(clock)
        self.assertEqual(server.settled_geometry(clock.window), held, f"with the monitor at {spot} removed")
        self.assert_face_whole(clock, 0, held)
        return held

    def wait_for_the_program(self, clock):
        """Returns once the clock has handled what the server sent it before:
        it opens its menu only after that."""
        menu = clock.open_menu(60, 75)
        clock.server.xdotool("key", "Escape")
        self.assertTrue(poll(lambda: menu not in clock.windows(), 5), "the menu stayed open")


def in_proportion(geometry, rotation):
    """The face's proportions within a pixel, turned or not."""
    _, _, w, h = geometry
    if rotation % 2:
        w, h = h, w
    return abs(w - h * 51 / 15) <= 1 or abs(h - w * 15 / 51) <= 1


def holds(screen, geometry):
    sx, sy, sw, sh = screen
    x, y, w, h = geometry
    return sx <= x and sy <= y and x + w <= sx + sw and y + h <= sy + sh


if __name__ == "__main__":
    unittest.main()

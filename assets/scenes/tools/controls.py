"""What every device plays with: keyboard and controller fields of the driving controls, the
shortcuts that press the button on screen, the controller's focus ring on menus, the controls
card and the desktop key legend."""
from common import *

FOCUS_COLOUR = [1, 0.84, 0.2, 1]

# The vehicle kit's switch and reset keys are debug keys: none in the scenes (--debug-keys).
DEBUG_KEYS_OFF = {"previousVehicleKey": "None", "nextVehicleKey": "None", "alternateNextVehicleKey": "None"}
RESET_KEY_OFF = {"resetVehicleKey": "None"}

# The pedal control: Up/W drive, Down/S brake and reverse; right trigger drives, left brakes.
PEDAL_KEYS = {"negativeKey": "Down", "positiveKey": "Up", "alternateNegativeKey": "S", "alternatePositiveKey": "W",
              "positiveAxis": "triggerright", "negativeAxis": "triggerleft"}
# The steering control: Left/A and Right/D, the d-pad or the left stick.
STEER_KEYS = {"negativeKey": "Left", "positiveKey": "Right", "alternateNegativeKey": "A", "alternatePositiveKey": "D",
              "negativePadButton": "dpleft", "positivePadButton": "dpright", "positiveAxis": "leftx"}


def focus_layer(prefix, preferred=(), off_while_shown=None, keys=True):
    """The controller's focus: a yellow frame on its own top canvas and the MenuFocus that moves it.
    With `keys` the arrow keys move it and Enter clicks (menus; in the game they drive)."""
    t = 8  # reference pixels of the frame's bars
    bars = [((0, 1), (1, 1), (0, 0), (0, t)), ((0, 0), (1, 0), (0, 0), (0, t)),
            ((0, 0), (0, 1), (0, 0), (t, 0)), ((1, 0), (1, 1), (0, 0), (t, 0))]
    kids = []
    for k, (amin, amax, pos, size) in enumerate(bars):
        pivot = [amin[0] if amin[0] == amax[0] else 0.5, amin[1] if amin[1] == amax[1] else 0.5]
        kids.append(obj("%sFocusBar%d" % (prefix, k), "FocusBar", comps=[
            comp("UIRect", anchorMin=list(amin), anchorMax=list(amax), pivot=pivot, position=list(pos),
                 size=list(size)),
            comp("UIImage", color=FOCUS_COLOUR, raycastTarget=False)]))
    ring = obj(prefix + "FocusRing", prefix[0].upper() + prefix[1:] + "FocusRing", active=False,
               comps=[rect((0, 0), (0, 0), (100, 100), pivot=(0.5, 0.5))], children=kids)
    focus = comp("MenuFocus", ring=ref(prefix + "FocusRing"), preferred=[ref(p) for p in preferred])
    if keys:
        focus.update(arrowKeys=True, activateKey="Return")
    if off_while_shown:
        focus["offWhileShown"] = ref(off_while_shown)
    return [canvas(prefix + "FocusCanvas", "FocusCanvas", [ring], sort=50),
            obj(prefix + "Focus", "MenuFocus", comps=[focus])]


def shortcut(id_, name, buttons, keys=(), pads=(), only_while=None):
    c = comp("ButtonShortcut", keys=list(keys), padButtons=list(pads), buttons=[ref(b) for b in buttons])
    if only_while:
        c["onlyWhileShown"] = ref(only_while)
    return obj(id_, name, comps=[c])


def card_lines(id_, lines, top=150, step=58, font=32):
    return [label("%s%d" % (id_, k), text, pos=(0, top - step * k), size=(880, 56), font=font,
                  color=colour) for k, (text, colour) in enumerate(lines)]


DESKTOP_LINES = [
    ("KEYBOARD", YELLOW),
    ("Up or W: gas     Down or S: brake, reverse", WHITE),
    ("Left or A, Right or D: steer", WHITE),
    ("Space: stand up / sit down", WHITE),
    ("Esc or P: pause     Enter: start, resume, next", WHITE),
    ("CONTROLLER", YELLOW),
    ("Left stick or d-pad: steer", WHITE),
    ("Right trigger: gas     Left trigger: brake", WHITE),
    ("A: stand up / sit down     Start: pause", WHITE),
    ("B: back     d-pad and A on the menus", WHITE),
]
TOUCH_LINES = [
    ("LEFT THUMB", YELLOW),
    ("The two arrows steer", WHITE),
    ("RIGHT THUMB", YELLOW),
    ("Green drives, red brakes and reverses", WHITE),
    ("Hold a pedal while you steer", WHITE),
    ("STAND UP rises over parked cars", WHITE),
    ("SIT DOWN again before you park", WHITE),
]


def controls_card(holder="controlsCardHolder"):
    """The card of the device in use; opened at the first mission and from the pause dialog.
    Narrow enough (940 reference px) to fit a phone held upright."""
    pages = [obj("controlsDesktop", "ControlsDesktop", active=False, comps=[rect(pos=(0, 20), size=(900, 520))],
                 children=card_lines("controlsDesktopLine", DESKTOP_LINES, top=216, step=48, font=30)),
             obj("controlsTouch", "ControlsTouch", active=False, comps=[rect(pos=(0, 20), size=(900, 520))],
                 children=card_lines("controlsTouchLine", TOUCH_LINES, top=190, step=62, font=36))]
    # on a phone GOT IT grows to a fingertip, in a taller card
    ok = on_phone(button("btnControlsOk", "GOT IT", name="Controls OK", pos=(0, -320), size=(360, 120),
                         on_click=[bind(holder, "ControlsCard", "Close")]),
                  landscape=((0, -325), (360, FINGER_LANDSCAPE)), portrait=((0, -325), (360, FINGER_PORTRAIT_DRIVING)))
    box = panel("controlsBox", "ControlsBox", size=(940, 800), radius=40, color=[0.1, 0.13, 0.2, 1], children=[
        label("controlsTitle", "CONTROLS", pos=(0, 330), size=(900, 100), font=72, bold=True, color=YELLOW),
        *pages, ok])
    on_phone(box, landscape=((0, 0), (940, 860)), portrait=((0, 0), (940, 860)))
    return obj("controlsCard", "ControlsCard", active=False, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))],
               children=[backdrop("controlsDim"), box])


def controls_card_holder(mission_dialog, holder="controlsCardHolder"):
    return obj(holder, "ControlsCardHolder", comps=[
        comp("ControlsCard", card=ref("controlsCard"), desktopPage=ref("controlsDesktop"),
             touchPage=ref("controlsTouch"), missionDialog=ref(mission_dialog), firstLevel=0)])


def key_legend():
    """A small reminder of the keys in the driving screen's corner, gone once the player has driven
    three seconds (they know the keys), or after ten seconds at most."""
    lines = ["Up/W gas   Down/S brake", "Left/A  Right/D steer", "Space stand up / sit down", "Esc or P pause"]
    return obj("keyLegend", "KeyLegend", comps=[
        rect((0, 1), (30, -150), (470, 190), pivot=(0, 1)),
        comp("UIImage", color=[0.05, 0.07, 0.12, 0.6], cornerRadius=24, raycastTarget=False),
        comp("KeyLegend", holdSeconds=10, fadeSeconds=1, drivenSeconds=3)],
        children=[label("keyLegend%d" % k, t, pos=(0, 63 - 42 * k), size=(450, 44), font=26)
                  for k, t in enumerate(lines)])


def gameplay_shortcuts(elevation_buttons, main_buttons):
    """Space or A presses the elevation button on screen, Enter the shown dialog's main button,
    P or Start the pause button or, paused, Resume (Esc is the back key: the panels handle it)."""
    return [shortcut("elevateShortcut", "ElevateShortcut", elevation_buttons, keys=["Space"], pads=["a"],
                     only_while="gameControls"),
            shortcut("mainButtonShortcut", "MainButtonShortcut", main_buttons, keys=["Return"]),
            shortcut("pauseShortcut", "PauseShortcut", ["btnPause", "BtnResume"], keys=["P"], pads=["start"])]

"""Helpers shared by the scene generators: objects, UI widgets and button bindings.

Every scene of assets/scenes is written by these scripts; edit them and run
`python3 assets/scenes/tools/build.py`, never the JSON by hand.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))

# Palette (linear-ish 0..1): bright flat colours that read well on a phone.
WHITE = [1, 1, 1, 1]
INK = [0.08, 0.1, 0.14, 1]
PANEL = [0.1, 0.13, 0.2, 1]  # opaque: even 2% let a white title under a dialog show through
DIM = [0, 0, 0, 0.55]
GREEN = [0.2, 0.72, 0.35, 1]
ORANGE = [0.98, 0.6, 0.12, 1]
BLUE = [0.16, 0.5, 0.9, 1]
RED = [0.86, 0.22, 0.2, 1]
GREY = [0.45, 0.48, 0.52, 1]
YELLOW = [1, 0.84, 0.2, 1]


def _place(o, tag, active, pos, rot):
    """The keys an object and a prefab instance share, in file order."""
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    return o


def obj(id_, name=None, *, tag=None, active=None, pos=None, rot=None, scale=None, comps=None, children=None):
    o = _place({"id": id_, "name": name if name is not None else id_}, tag, active, pos, rot)
    if scale is not None:
        o["scale"] = scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(id_, prefab, name=None, *, tag=None, active=None, pos=None, rot=None, overrides=None, children=None,
         comps=None):
    o = {"id": id_, "prefab": prefab}
    if name is not None:
        o["name"] = name
    _place(o, tag, active, pos, rot)
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    if comps:
        o["components"] = comps
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def ref(id_):
    return "#" + id_ if id_ else None


def bind(target, component, operation, arg=None):
    b = {"target": ref(target), "component": component, "operation": operation}
    if arg is not None:
        b["arg"] = arg
    return b


# ---- UI ----

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None):
    """A UIRect. `stretch` = (anchorMin, anchorMax) fills that part of the parent."""
    if stretch:
        return comp("UIRect", anchorMin=list(stretch[0]), anchorMax=list(stretch[1]), pivot=[0.5, 0.5],
                    position=list(pos), size=list(size))
    return comp("UIRect", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot if pivot else anchor), position=list(pos), size=list(size))


def canvas(id_, name, children, sort=0, active=None, portrait=None):
    c = comp("Canvas", referenceWidth=1920, referenceHeight=1080, sortOrder=sort)
    if portrait:
        c["portraitScale"] = portrait
    return obj(id_, name, active=active, comps=[c], children=children)


# What a fingertip (9 mm) takes in reference pixels on the most cramped phones we lay out for
# (360x800 CSS pixels): sideways, and upright on a menu canvas and on a driving one (which grows
# by PORTRAIT_DRIVING). A phone arrangement makes its buttons at least that large.
FINGER_LANDSCAPE = 172
FINGER_PORTRAIT_MENU = 305
FINGER_PORTRAIT_DRIVING = 192


def rect_of(o):
    """The UIRect component of an object."""
    return next(c for c in o["components"] if c["type"] == "UIRect")


def on_phone(o, landscape=None, portrait=None):
    """Gives `o` its arrangement on a phone, held sideways and upright: each a (position, size)
    pair of reference pixels, or None to keep the usual one (UIRect phone fields)."""
    r = rect_of(o)
    if landscape:
        r.update(phoneLandscape=True, phoneLandscapePosition=list(landscape[0]), phoneLandscapeSize=list(landscape[1]))
    if portrait:
        r.update(phonePortrait=True, phonePortraitPosition=list(portrait[0]), phonePortraitSize=list(portrait[1]))
    return o


def find(tree, id_):
    """The object of this id in a list or tree of objects."""
    for o in tree if isinstance(tree, list) else [tree]:
        if o.get("id") == id_:
            return o
        hit = find(o.get("children", []), id_)
        if hit:
            return hit
    return None


# The driving screen and its dialogs are at most 1200 reference pixels wide, so on a phone held
# upright they may grow this much and still fit; the thumbs' buttons then stay finger-sized.
PORTRAIT_DRIVING = 1.6


def panel(id_, name=None, *, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), color=PANEL, image=None,
          radius=0, active=None, children=None, stretch=None, raycast=True, pivot=None, fill=None, fill_amount=None):
    img = comp("UIImage", color=color, cornerRadius=radius, raycastTarget=raycast)
    if image:
        img["image"] = image
    if fill:
        img["fill"] = fill
        img["fillAmount"] = fill_amount if fill_amount is not None else 1
    return obj(id_, name, active=active,
               comps=[rect(anchor, pos, size, pivot, stretch), img], children=children)


def label(id_, text, *, name=None, anchor=(0.5, 0.5), pos=(0, 0), size=(600, 80), font=40, color=WHITE,
          bold=False, align="Center", active=None, stretch=None, pivot=None):
    return obj(id_, name, active=active,
               comps=[rect(anchor, pos, size, pivot, stretch),
                      comp("UIText", text=text, fontSize=font, color=color, bold=bold, align=align)])


def button(id_, text, *, name=None, anchor=(0.5, 0.5), pos=(0, 0), size=(380, 120), color=GREEN, font=44,
           on_click=None, on_press=None, on_release=None, interactable=True, active=None, icon=None,
           icon_size=None, extra_children=None, radius=24, pivot=None, text_color=WHITE, enabled=True):
    """A readable button: at least 90 reference px in its smaller side (about 9 mm on a phone)."""
    assert min(size) >= 90, f"button {id_} is smaller than a finger"
    children = []
    if icon:
        s = icon_size or min(size) * 0.7
        children.append(obj(id_ + "_icon", id_ + " icon",
                            comps=[rect((0.5, 0.5), (0, 0) if not text else (-size[0] / 2 + s / 2 + 18, 0), (s, s)),
                                   comp("UIImage", image=icon, color=WHITE, raycastTarget=False)]))
    if text:
        off = (s / 2 + 6, 0) if icon else (0, 0)
        children.append(obj(id_ + "_label", id_ + " label",
                            comps=[rect((0.5, 0.5), off, (size[0] - (s if icon else 0) - 20, size[1] - 10)),
                                   comp("UIText", text=text, fontSize=font, color=text_color, bold=True)]))
    if extra_children:
        children.extend(extra_children)
    b = comp("Button", interactable=interactable)
    if not enabled:
        b["enabled"] = False
    if on_click:
        b["onClick"] = on_click
    if on_press:
        b["onPress"] = on_press
    if on_release:
        b["onRelease"] = on_release
    return obj(id_, name or id_, active=active,
               comps=[rect(anchor, pos, size, pivot), comp("UIImage", color=color, cornerRadius=radius), b],
               children=children)


def backdrop(id_, color=DIM):
    """A full-screen dimmer that also swallows touches meant for what lies below; it reaches
    under a notch too."""
    o = panel(id_, id_, stretch=((0, 0), (1, 1)), size=(0, 0), color=color)
    o["components"][0]["bleed"] = True
    return o


# Operations that play the button sound themselves; every other button clicks by its own
# `clickSound`, so that each button sounds once (I AGREE, PLAY, GOT IT and START were silent).
SOUNDING_OPERATIONS = {
    "PanelsHandler_A22": {"Btn_Resume", "cross", "Nitrocross", "Btn_Restart", "Btn_RestartTUP", "Btn_Next",
                          "Btn_Main"},
    "MainMenu_A22": {"PrivacyPolicy", "MoreApps", "FeedBack", "Exit", "ButtonYes", "ButtonNo"},
    "LevelSelection_A22": {"LevelSelect", "LevelSelectForLockbtn", "ChangeScene", "OnBtnBack"},
    "MissionOneSelection_A22": {"OnBtnLevel1", "OnBtnLevel3", "OnBtnLevel4", "OnBtnBack"},
    "GameOptions": {"open", "close", "cycleMusic", "cycleEffects", "cycleButtonSize", "toggleSteeringSide",
                    "toggleCameraDistance"},
}
CLICK_SOUND = "button"


def sound_buttons(objects):
    """Gives every clicked button that no operation of its sounds for a click sound. Held
    buttons (the pedals and the steering, which have no click) stay silent."""
    def sounds(b):
        return any(x["operation"] in SOUNDING_OPERATIONS.get(x["component"], ()) for x in b["onClick"])

    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "Button" and c.get("onClick") and "clickSound" not in c and not sounds(c):
                c["clickSound"] = CLICK_SOUND
        for child in o.get("children", []):
            walk(child)
    for o in objects:
        walk(o)


def write_scene(filename, name, index, objects):
    sound_buttons(objects)
    path = os.path.join(ASSETS, "scenes", filename)
    with open(path, "w") as f:
        json.dump({"name": name, "buildIndex": index, "objects": objects}, f, indent=1)
        f.write("\n")
    return path


def write_prefab(filename, name, root):
    path = os.path.join(ASSETS, "prefabs", filename)
    with open(path, "w") as f:
        json.dump({"name": name, "root": root}, f, indent=1)
        f.write("\n")
    return path


# ---- the options dialog (main menu and pause) ----

def options_dialog(id_, target, active=False, portrait_finger=FINGER_PORTRAIT_MENU):
    """The options dialog: one row a setting, its value on a button that steps it. `target`
    carries the GameOptions component that the buttons call and that writes the values. On a
    phone held sideways the rows take two columns; upright, one column of taller rows."""
    rows = [("Music", "cycleMusic"), ("Effects", "cycleEffects"), ("Buttons", "cycleButtonSize"),
            ("Steering", "toggleSteeringSide"), ("Camera", "toggleCameraDistance"), ("Ghost", "toggleGhostCar")]
    sideways, upright = FINGER_LANDSCAPE, portrait_finger
    up_step = upright + 50
    up_height = 260 + up_step * (len(rows) + 1)
    per_column = (len(rows) + 1) // 2
    # as drawn the rows leave room for a fingertip of up to 125 reference px (a tablet upright)
    title = label(id_ + "_title", "OPTIONS", pos=(0, 440), size=(1000, 110), font=76, bold=True, color=YELLOW)
    kids = [on_phone(title, landscape=((0, 395), (1000, 110)), portrait=((0, up_height / 2 - 110), (1000, 110)))]
    for k, (name, op) in enumerate(rows):
        y = 330 - k * 125
        column, row = (k // per_column, k % per_column)
        x, ly = -450 + 900 * column, 215 - row * 195
        py = up_height / 2 - 240 - up_step * k - upright / 2
        kids.append(on_phone(label("%s_%s" % (id_, name.lower()), name.upper(), pos=(-230, y), size=(420, 90),
                                   font=44, bold=True, align="Left"),
                             landscape=((x - 230, ly), (420, 90)), portrait=((-230, py), (420, 90))))
        kids.append(on_phone(button("%s_%sValue" % (id_, name.lower()), "-", name="Option " + name, pos=(250, y),
                                    size=(380, 90), color=BLUE, font=40, radius=24,
                                    on_click=[bind(target, "GameOptions", op)]),
                             landscape=((x + 250, ly), (380, sideways)), portrait=((250, py), (380, upright))))
    # sideways DONE takes the second column's free place, or with both columns full a row of its own
    done_at = (450, 215 - (len(rows) % per_column) * 195) if len(rows) % 2 else (0, 215 - per_column * 195)
    kids.append(on_phone(button(id_ + "_done", "DONE", name="Options Done", pos=(0, -440), size=(340, 100),
                                color=GREEN, font=48, on_click=[bind(target, "GameOptions", "close")]),
                         landscape=(done_at, (340, sideways)),
                         portrait=((0, -up_height / 2 + 60 + upright / 2), (340, upright))))
    box = panel(id_ + "_box", "OptionsBox", size=(1100, 1070), radius=40, children=kids)
    on_phone(box, landscape=((0, -10), (1860, 1000)), portrait=((0, 0), (1100, up_height)))
    dialog = obj(id_, "OptionsDialog", active=active, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=[
        backdrop(id_ + "_dim", [0, 0, 0, 0.7]), box])
    values = {f: ref("%s_%sValue_label" % (id_, n)) for f, n in
              (("musicValue", "music"), ("effectsValue", "effects"), ("sizeValue", "buttons"),
               ("sideValue", "steering"), ("cameraValue", "camera"), ("ghostValue", "ghost"))}
    return dialog, values

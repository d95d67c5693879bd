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
PANEL = [0.1, 0.13, 0.2, 0.98]  # near opaque: buttons under a dialog must not show through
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
    """A full-screen dimmer that also swallows touches meant for what lies below."""
    return panel(id_, id_, stretch=((0, 0), (1, 1)), size=(0, 0), color=color)


def write_scene(filename, name, index, objects):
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

def options_dialog(id_, target, active=False):
    """The options dialog: one row a setting, its value on a button that steps it. `target`
    carries the GameOptions component that the buttons call and that writes the values."""
    rows = [("Music", "cycleMusic"), ("Effects", "cycleEffects"), ("Buttons", "cycleButtonSize"),
            ("Steering", "toggleSteeringSide"), ("Camera", "toggleCameraDistance"), ("Ghost", "toggleGhostCar")]
    kids = [label(id_ + "_title", "OPTIONS", pos=(0, 365), size=(1000, 100), font=76, bold=True, color=YELLOW)]
    for k, (name, op) in enumerate(rows):
        y = 240 - k * 100
        kids.append(label("%s_%s" % (id_, name.lower()), name.upper(), pos=(-230, y), size=(420, 90), font=44,
                          bold=True, align="Left"))
        kids.append(button("%s_%sValue" % (id_, name.lower()), "-", name="Option " + name, pos=(250, y),
                           size=(380, 90), color=BLUE, font=40, radius=24, on_click=[bind(target, "GameOptions", op)]))
    kids.append(button(id_ + "_done", "DONE", name="Options Done", pos=(0, -370), size=(340, 100), color=GREEN,
                       font=48, on_click=[bind(target, "GameOptions", "close")]))
    dialog = obj(id_, "OptionsDialog", active=active, comps=[rect(stretch=((0, 0), (1, 1)), size=(0, 0))], children=[
        backdrop(id_ + "_dim", [0, 0, 0, 0.7]),
        panel(id_ + "_box", "OptionsBox", size=(1100, 920), radius=40, children=kids)])
    values = {f: ref("%s_%sValue_label" % (id_, n)) for f, n in
              (("musicValue", "music"), ("effectsValue", "effects"), ("sizeValue", "buttons"),
               ("sideValue", "steering"), ("cameraValue", "camera"), ("ghostValue", "ghost"))}
    return dialog, values

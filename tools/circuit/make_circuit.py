#!/usr/bin/env python3
"""Builds the circuit demo: assets/scenes/circuit.json and the two car templates.

    tools/circuit/make_circuit.py            # writes the scene and templates
    tools/circuit/make_circuit.py --author FILE.json
                                             # names, links and orients the path nodes of a scene

The track is a stadium loop of 32 nodes, 20 units apart, under one AIPath. The authoring pass does
what the path's editor drawing does in the engine: children named "1".."n" in order, each linked to
its neighbours by name, turned toward its next node; the closing links (last -> "1", "1" -> last)
are the scene's own, as for any closed circuit.
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

GRASS, GRASS_DARK, DIRT = "#7FBF4D", "#5E9E3A", "#C9A36B"
TRUNK, LEAVES, LEAVES_LIGHT = "#7A5230", "#3F8F3A", "#69B342"
ROCK, WOOD, PANEL = "#9A9A92", "#B07A45", "#1E2A38D9"
TYRE, HUB, GLASS, LIGHT = "#33363D", "#C8CCD2", "#2C3E55", "#FFF3B0"

STRAIGHT = 140.0   # length of each straight
RADIUS = 60.0      # radius of each end
NODE_Y = 0.6       # nodes stand where a car's origin rides, a little above its rest height
TRACK_WIDTH = 16.0

LAYER_PLAYER, LAYER_GROUND = 8, 10
LAYER_MAP = 3  # drawn by the minimap camera alone


def euler_yaw(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def look_euler(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 4), round(yaw, 4), 0]


def centre_line():
    """Points along the loop, counter-clockwise seen from above, starting at the start line."""
    pts = []
    half = STRAIGHT / 2
    n_straight = 7
    n_turn = 9
    # Right straight, heading +Z.
    for i in range(n_straight):
        pts.append((RADIUS, -half + STRAIGHT * i / n_straight, False))
    # Far end: a half circle round (0, +half), from +X to -X.
    for i in range(n_turn):
        a = math.pi * i / n_turn
        pts.append((RADIUS * math.cos(a), half + RADIUS * math.sin(a), i < 3))
    # Left straight, heading -Z.
    for i in range(n_straight):
        pts.append((-RADIUS, half - STRAIGHT * i / n_straight, False))
    # Near end round (0, -half), from -X back to +X.
    for i in range(n_turn):
        a = math.pi + math.pi * i / n_turn
        pts.append((RADIUS * math.cos(a), -half + RADIUS * math.sin(a), i < 3))
    return pts


def author_path(objects):
    """The path's authoring on scene JSON: two passes, as the editor drawing needs for a path named
    out of order; returns the number of nodes."""
    path = next((o for o in objects if any(c.get("type") == "AIPath" for c in o.get("components", []))), None)
    if path is None:
        raise SystemExit("no object with an AIPath")
    kids = path.setdefault("children", [])
    colour = next(c for c in path["components"] if c["type"] == "AIPath").get("pathColor", "#FF8000FF")
    for _ in range(2):
        for i, kid in enumerate(kids, start=1):
            comps = kid.setdefault("components", [])
            node = next((c for c in comps if c["type"] == "AINode"), None)
            if node is None:
                node = {"type": "AINode"}
                comps.append(node)
            node["GizmosColor"] = colour
            kid["name"] = str(i)
            kid.setdefault("id", "node%d" % i)
            by_name = {k["name"]: k for k in kids}
            nxt, prv = by_name.get(str(i + 1)), by_name.get(str(i - 1))
            if nxt is not None:
                node["nextNode"] = nxt.setdefault("id", "node%d" % (i + 1))
            if prv is not None:
                node["previousNode"] = prv.setdefault("id", "node%d" % (i - 1))
    for kid in kids:
        node = next(c for c in kid["components"] if c["type"] == "AINode")
        nxt = next((k for k in kids if k.get("id") == node.get("nextNode")), None)
        if nxt is not None:
            kid["rotation"] = look_euler(kid["position"], nxt["position"])
    return len(kids)


def mesh(shape, colour, **extra):
    c = {"type": "MeshRenderer", "mesh": shape, "colour": colour}
    c.update(extra)
    return c


def part(name, shape, colour, position, scale, rotation=None, **extra):
    o = {"name": name, "position": position, "scale": scale, "components": [mesh(shape, colour, **extra)]}
    if rotation:
        o["rotation"] = rotation
    return o


def car_template(name, body, accent, tall):
    """A chunky car: one bright body colour, dark glass, grey tyres, a stripe or spoiler accent."""
    cab_h = 0.75 if tall else 0.55
    wheels = []
    visuals = []
    for wid, x, z, front in (("wfl", -0.85, 1.35, True), ("wfr", 0.85, 1.35, True),
                             ("wrl", -0.85, -1.35, False), ("wrr", 0.85, -1.35, False)):
        wheels.append({"position": [x, 0.15, z], "radius": 0.38, "suspensionRestLength": 0.3,
                       "suspensionStiffness": 45, "dampingCompression": 4.5, "dampingRelaxation": 3.5,
                       "friction": 2.2, "rollInfluence": 0.05, "steered": front, "driven": not front,
                       "visual": wid})
        visuals.append({"id": wid, "name": "Wheel" + wid[1:].upper(), "children": [
            part("Tyre", "Cylinder", TYRE, [0, 0, 0], [0.76, 0.17, 0.76], [0, 0, 90]),
            part("Hub", "Cylinder", HUB, [0.18 if x > 0 else -0.18, 0, 0], [0.36, 0.02, 0.36], [0, 0, 90])]})
    children = [
        part("Body", "Cube", body, [0, 0.55, 0], [1.9, 0.55, 4.1]),
        part("Nose", "Cube", body, [0, 0.42, 2.1], [1.8, 0.3, 0.3]),
        part("Cabin", "Cube", body, [0, 0.82 + cab_h / 2, -0.35], [1.55, cab_h, 2.0]),
        part("Windscreen", "Cube", GLASS, [0, 0.82 + cab_h / 2, 0.66], [1.4, cab_h * 0.8, 0.06]),
        part("RearWindow", "Cube", GLASS, [0, 0.82 + cab_h / 2, -1.36], [1.4, cab_h * 0.7, 0.06]),
        part("SideWindowL", "Cube", GLASS, [-0.785, 0.82 + cab_h / 2, -0.35], [0.04, cab_h * 0.65, 1.6]),
        part("SideWindowR", "Cube", GLASS, [0.785, 0.82 + cab_h / 2, -0.35], [0.04, cab_h * 0.65, 1.6]),
        part("LampL", "Cube", LIGHT, [-0.6, 0.6, 2.06], [0.35, 0.16, 0.06], lit=False),
        part("LampR", "Cube", LIGHT, [0.6, 0.6, 2.06], [0.35, 0.16, 0.06], lit=False),
    ]
    if tall:
        children.append(part("RoofRack", "Cube", accent, [0, 0.86 + cab_h, -0.35], [1.3, 0.08, 1.6]))
        children.append(part("Stripe", "Cube", accent, [0, 0.84, 0.2], [1.92, 0.12, 4.12]))
    else:
        children.append(part("Stripe", "Cube", accent, [0, 0.835, 1.2], [0.5, 0.02, 1.7]))
        children.append(part("Spoiler", "Cube", accent, [0, 1.3, -1.95], [1.8, 0.08, 0.45]))
        children.append(part("SpoilerPostL", "Cube", accent, [-0.6, 1.05, -1.95], [0.08, 0.45, 0.08]))
        children.append(part("SpoilerPostR", "Cube", accent, [0.6, 1.05, -1.95], [0.08, 0.45, 0.08]))
    children += visuals
    children += [
        {"id": "front", "name": "FrontPoint", "position": [0, 0.5, 2.2]},
        # Seen only by the minimap camera: a big arrow of the body's colour.
        {"name": "MapMarker", "layer": LAYER_MAP, "position": [0, 3, 0], "children": [
            dict(part("Shaft", "Cube", body, [0, 0, -0.5], [2.4, 0.2, 4.0], lit=False, castsShadow=False), layer=LAYER_MAP),
            dict(part("Head", "Cube", body, [0, 0, 2.2], [3.6, 0.2, 2.2], [0, 45, 0], lit=False, castsShadow=False), layer=LAYER_MAP)]},
        {"id": "bonnet", "name": "BonnetView", "position": [0, 1.45 if tall else 1.3, 0.9], "rotation": [4, 0, 0]},
        {"id": "wing", "name": "WingView", "position": [3.2, 1.6, -3.5], "rotation": [8, -35, 0]},
    ]
    return {
        "name": name, "tag": "Player", "layer": LAYER_PLAYER,
        "components": [
            {"type": "Rigidbody", "mass": 900, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [1.9, 0.9, 4.1], "center": [0, 0.6, 0]},
            {"type": "WheeledVehicle", "wheels": wheels, "maxEngineForce": 9000, "maxReverseForce": 4000,
             "maxBrakeForce": 12000, "maxSteerAngle": 34, "rollingResistance": 40,
             "groundMask": (1 << LAYER_GROUND) | 1},
            {"type": "VehicleControl", "airDrag": 2.0, "steerFalloffSpeed": 25,
             "cameraView": {"switchView": ["bonnet", "wing"], "distance": 8, "height": 2.6, "angle": 9}},
            {"type": "AIVehicle", "frontPoint": "front", "nextNodeDistance": 10, "steerSpeed": 1.5},
        ],
        "children": children,
    }


def tree(name, x, z, s):
    return {"name": name, "position": [x, 0, z], "scale": [s, s, s], "children": [
        part("Trunk", "Cylinder", TRUNK, [0, 1.0, 0], [0.45, 1.0, 0.45]),
        part("Leaves", "Sphere", LEAVES, [0, 2.8, 0], [2.4, 2.1, 2.4]),
        part("LeavesTop", "Sphere", LEAVES_LIGHT, [0.3, 3.7, -0.2], [1.5, 1.3, 1.5])],
        "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 3, "center": [0, 1.5, 0]}]}


def rect(anchor, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": pos, "size": size}


def text(s, size, colour="#FFFFFF", bold=False, align="Centre"):
    t = {"type": "Text", "text": s, "fontSize": size, "align": align, "verticalAlign": "Middle",
         "colour": colour, "effect": "Outline", "effectSize": 3}
    if bold:
        t["font"] = "Bold"
    return t


def label(name, s, size, anchor, pivot, pos, box, colour="#FFFFFF", bold=False, align="Centre", oid=None):
    o = {"name": name, "components": [rect(anchor, pivot, pos, box), text(s, size, colour, bold, align)]}
    if oid:
        o["id"] = oid
    return o


def panel(name, anchor, pivot, pos, box, colour=PANEL, children=(), oid=None, active=True, extra=()):
    """A rounded translucent panel that lets the pointer through."""
    o = {"name": name, "components": [rect(anchor, pivot, pos, box),
                                      {"type": "Image", "colour": colour, "cornerRadius": 24, "raycastTarget": False},
                                      *extra],
         "children": list(children)}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def button(name, caption, anchor, pivot, pos, box, on_click, colour=PANEL, extra=()):
    return {"name": name, "components": [rect(anchor, pivot, pos, box),
                                         {"type": "Image", "colour": colour, "cornerRadius": 28},
                                         {"type": "Button", "onClick": on_click}, *extra],
            "children": [label("Label", caption, 26, [0.5, 0.5], [0.5, 0.5], [0, 0], box, bold=True)]}


def scene():
    objects = []
    pts = centre_line()
    nodes = []
    for i, (x, z, brake) in enumerate(pts, start=1):
        n = {"name": "n%02d" % i, "position": [round(x, 3), NODE_Y, round(z, 3)],
             "components": [{"type": "AINode", "nodeSetting": {"brakeing": brake}}]}
        nodes.append(n)
    path = {"name": "Path", "components": [{"type": "AIPath"}], "children": nodes}
    objects.append(path)
    count = author_path(objects)
    # Closing the loop is the scene's job.
    first, last = nodes[0], nodes[-1]
    next(c for c in last["components"] if c["type"] == "AINode")["nextNode"] = first["id"]
    next(c for c in first["components"] if c["type"] == "AINode")["previousNode"] = last["id"]
    last["rotation"] = look_euler(last["position"], first["position"])

    objects.insert(0, {"name": "RaceSetup", "components": [
        {"type": "AIControl", "firstAINode": first["id"], "startPoint": first["id"],
         "CarsPrefabs": ["templates/car_red.json", "templates/car_blue.json"]}]})
    objects.insert(1, {"name": "Main Camera", "tag": "MainCamera", "position": [60, 4, -80],
                       "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 600, "cullingMask": ~(1 << LAYER_MAP)},
                                      {"type": "LensFlare", "strength": 0.3},
                                      {"type": "VehicleCamera", "lineOfSightMask": 1}]})
    objects.insert(2, {"id": "mapcam", "name": "Minimap Camera", "position": [60, 25, -70], "rotation": [90, 0, 0],
                       "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 55, "depth": 1,
                                       "viewport": {"x": 0.778, "y": 0.606, "width": 0.2, "height": 0.3556},
                                       "clearMode": "SolidColour", "backgroundColour": GRASS_DARK,
                                       "shadows": False, "farClip": 60}]})
    objects.insert(3, {"name": "MiniMap", "components": [{"type": "MiniMap", "mapPlane": "ground", "miniMapCamera": "mapcam"}]})

    # Land: a grass plane to look at, and boxes to stand on (one box thousands of units wide
    # would cost the wheel rays their precision).
    objects.append({"id": "ground", "name": "Ground", "scale": [60, 1, 60],
                    "components": [mesh("Plane", GRASS)]})
    solid = {"name": "GroundColliders", "children": []}
    for gx in range(-2, 2):
        for gz in range(-2, 2):
            solid["children"].append({"name": "Tile", "layer": LAYER_GROUND,
                                      "position": [gx * 100 + 50, -0.5, gz * 100 + 50],
                                      "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]})
    objects.append(solid)
    # The track: a dirt strip per segment, a touch wider than the track so joints overlap.
    track = {"name": "Track", "children": []}
    for i in range(count):
        a = nodes[i]["position"]
        b = nodes[(i + 1) % count]["position"]
        mx, mz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
        seg = math.hypot(b[0] - a[0], b[2] - a[2])
        yaw = euler_yaw(b[0] - a[0], b[2] - a[2])
        track["children"].append(part("Strip", "Cube", DIRT, [round(mx, 3), 0.01, round(mz, 3)],
                                      [TRACK_WIDTH, 0.02, round(seg + 3.5, 3)], [0, round(yaw, 3), 0]))
    # Start line and gantry.
    sx, sz = pts[0][0], pts[0][1]
    for k in range(8):
        track["children"].append(part("Chequer", "Cube", "#FFFFFF" if k % 2 == 0 else "#3A3F47",
                                      [sx - 7 + 2 * k + 1, 0.03, sz], [2, 0.02, 1.2]))
    gantry = {"name": "Gantry", "position": [sx, 0, sz], "children": [
        part("PostL", "Cube", WOOD, [-9.5, 3, 0], [0.6, 6, 0.6]),
        part("PostR", "Cube", WOOD, [9.5, 3, 0], [0.6, 6, 0.6]),
        part("Banner", "Cube", "#E8453C", [0, 6.2, 0], [19.6, 1.4, 0.4]),
        part("BannerStripe", "Cube", "#FFD23F", [0, 6.2, -0.21], [19.6, 0.3, 0.02])]}
    track["children"].append(gantry)
    objects.append(track)
    # Tyre barriers on the outside of both ends, on the line-of-sight layer.
    barriers = {"name": "Barriers", "children": []}
    for end, sign in ((STRAIGHT / 2, 1), (-STRAIGHT / 2, -1)):
        for k in range(13):
            a = math.pi * k / 12
            r = RADIUS + TRACK_WIDTH / 2 + 3
            x, z = r * math.cos(a), end + sign * r * math.sin(a)
            barriers["children"].append({"name": "Tyres", "position": [round(x, 3), 0.5, round(z, 3)],
                                         "components": [mesh("Cylinder", "#E8453C" if k % 2 else "#F4F1EA"),
                                                        {"type": "CapsuleCollider", "radius": 0.6, "height": 1.2}],
                                         "scale": [1.2, 0.5, 1.2]})
    objects.append(barriers)
    # Scenery: trees outside the track and in the infield, rocks, a pond.
    scenery = {"name": "Scenery", "children": []}
    spots = [(0, 0, 1.3), (-20, 30, 1.1), (22, -28, 1.2), (-25, -20, 1.0), (18, 40, 1.4), (0, -45, 0.9),
             (95, 0, 1.5), (100, 40, 1.2), (92, -60, 1.3), (-95, 20, 1.4), (-100, -40, 1.1), (-90, 70, 1.2),
             (30, 150, 1.3), (-40, 145, 1.5), (10, -150, 1.2), (-50, -140, 1.1), (70, 120, 1.0), (-75, -115, 1.3)]
    for i, (x, z, s) in enumerate(spots):
        scenery["children"].append(tree("Tree%d" % i, x, z, s))
    for i, (x, z) in enumerate([(8, 12), (-12, -8), (84, 20), (-84, -10)]):
        scenery["children"].append(part("Rock%d" % i, "Sphere", ROCK, [x, 0.4, z], [2.2, 1.2, 1.8]))
    scenery["children"].append(part("Pond", "Cylinder", "#4FA3D9C8", [-10, 0.03, 8], [18, 0.02, 12], transparent=True))
    objects.append(scenery)

    objects.append(canvas())
    objects.append({"name": "Back", "components": [{"type": "LibraryBack", "corner": "TopLeft"}]})
    return {
        "scene": "Circuit",
        "environment": {"sunDirection": [0.45, -0.78, 0.42], "fogStart": 120, "fogEnd": 420, "shadows": True},
        "objects": objects,
    }


def canvas():
    # Reference pixels of a 1280 x 720 canvas; anchors and offsets count from the top left, y down.
    lap_panel = panel("LapPanel", [0, 0], [0, 0], [24, 136], [330, 150], children=[
        label("Lap", "LAP 1", 34, [0, 0], [0, 0], [20, 10], [290, 44], "#FFD23F", True, "Left", oid="lap"),
        label("Time", "00:00.00", 40, [0, 0], [0, 0], [20, 54], [290, 48], bold=True, align="Left", oid="time"),
        label("Best", "BEST --:--.--", 26, [0, 0], [0, 0], [20, 104], [290, 36], align="Left", oid="best")])
    countdown = label("Countdown", "3", 140, [0.5, 0.5], [0.5, 0.5], [0, -120], [400, 170], "#FFD23F", True,
                      oid="countdown")
    wrong = panel("WrongWay", [0.5, 0.5], [0.5, 0.5], [0, -40], [460, 110], "#C8322BE6", oid="wrongway",
                  active=False, children=[label("Label", "WRONG WAY", 60, [0.5, 0.5], [0.5, 0.5], [0, 0],
                                                [460, 110], bold=True)])
    brake = panel("BrakeWarning", [0.5, 1], [0.5, 1], [0, -150], [300, 84], "#E8962BE6", oid="brakewarn",
                  active=False, children=[label("Label", "BRAKE!", 48, [0.5, 0.5], [0.5, 0.5], [0, 0], [300, 84],
                                                bold=True)])
    best = panel("NewBest", [0.5, 0], [0.5, 0], [0, 140], [420, 80], "#3F8F3AE6", oid="newbest", active=False,
                 children=[label("Label", "NEW BEST LAP!", 42, [0.5, 0.5], [0.5, 0.5], [0, 0], [420, 80], bold=True)])
    # The minimap camera draws inside this frame (its viewport matches the frame less 8 pixels).
    frame = {"name": "MinimapFrame", "components": [rect([1, 0], [1, 0], [-20, 20], [272, 272])], "children": [
        {"name": side, "components": [rect(a, a, [0, 0], size),
                                      {"type": "Image", "colour": "#1E2A38", "raycastTarget": False}]}
        for side, a, size in (("Top", [0.5, 0], [272, 8]), ("Bottom", [0.5, 1], [272, 8]),
                              ("Left", [0, 0.5], [8, 272]), ("Right", [1, 0.5], [8, 272]))]}
    view = button("ViewButton", "VIEW (C)", [1, 0], [1, 0], [-24, 312], [200, 96],
                  [{"target": "cam", "component": "VehicleCamera", "op": "CameraSwitch"}],
                  extra=({"type": "RunButton", "keyPress": "c"},))
    link = button("LinkButton", "ABOUT", [0.5, 0], [0.5, 0], [0, 24], [180, 96],
                  [{"target": "link", "component": "OpenURL", "op": "OpenTab",
                    "arg": "https://critterrally.example/library/circuit"}])
    link["id"] = "link"
    link["components"].append({"type": "OpenURL", "addressKey": "CircuitLinkAddress"})
    brake_btn = {"name": "BrakePedal", "components": [
        rect([1, 1], [1, 1], [-24, -40], [200, 130]), {"type": "Image", "colour": "#C8322BB3", "cornerRadius": 30},
        {"type": "TouchButton", "key": "Brake"}],
        "children": [label("Label", "BRAKE", 28, [0.5, 0.5], [0.5, 0.5], [0, 0], [200, 130], bold=True)]}
    stick = {"name": "Stick", "components": [{"type": "TouchStick"}]}
    ui = {"name": "RaceUI", "components": [
        {"type": "VehicleRaceUI", "countdownSeconds": 3, "countdownText": "countdown", "lapText": "lap",
         "currentTimeText": "time", "bestTimeText": "best", "wrongWaySign": "wrongway",
         "brakeWarningSign": "brakewarn", "newBestSign": "newbest", "bestLapKey": "Circuit.BestLap"}]}
    return {"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [frame, lap_panel, countdown, wrong, brake, best, view, link, brake_btn, stick, ui]}


def write(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--author":
        f = Path(sys.argv[2])
        data = json.loads(f.read_text())
        n = author_path(data["objects"])
        write(f, data)
        print("%s: %d nodes named, linked and turned" % (f, n))
        return
    s = scene()
    s["objects"][1]["id"] = "cam"
    write(ROOT / "assets/scenes/circuit.json", s)
    write(ROOT / "assets/templates/car_red.json", car_template("RedCar", "#E8453C", "#FFF3B0", False))
    write(ROOT / "assets/templates/car_blue.json", car_template("BlueCar", "#3C8DE8", "#FFD23F", True))


if __name__ == "__main__":
    main()

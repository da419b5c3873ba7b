#!/usr/bin/env python3
"""Writes the quiz level layout, the quiz's overlays, the 43 quiz level scenes and the scene for
a player's own list.

  assets/prefabs/QuizLevel.json        the level layout: question card, four answer buttons
                                       with their right and wrong marks, timer, bonus badge,
                                       progress tabs, players panel, start, hand-off,
                                       game-over, victory, larger-picture and error screens,
                                       the selection system and the game controller
  assets/prefabs/QuizOverlays.json     drawn over everything else in a quiz scene (the category
                                       wheel's screens too): the pause button, the answer
                                       review and the pause screen
  assets/scenes/ZW_Game1..43.json      one instance of each per level; a level differs only in
                                       its question list file and its category title
  assets/scenes/ZW_CustomList.json     the layout for a list the player brings (zwquiz --list):
                                       OWLCustomList puts that list, its title and its own
                                       high-score name into the layout as the scene wakes

Usage: tools/make-level-scenes.py [--root DIR] [--check]
  --check  writes nothing; exits 1 if a file on disk differs from what would be written.

Level titles come from assets/questions/levels.json (levels 2..43 are the level buttons'
category labels, in standard Taiwan forms where a label is not; tools/check-content.py checks
both).
"""

import argparse
import json
import os
import sys

LEVELS = 43

# Palette: deep indigo play field, white cards, warm accents; dark text on light, white on dark.
BG = "#27337f"
BG_DEEP = "#18205a"
CARD = "#ffffff"
INK = "#22264b"
INK_SOFT = "#5a5f88"
ACCENT = "#ffc93c"      # timer fill, continue button, slider handle
CORAL = "#ff5757"       # bonus badge, start button, lives
INDIGO = "#5b6bd5"      # tabs, play-again button
PALE = "#e8ecff"
GREEN_TEXT = "#19864c"
TIME_UP = "#c2410c"      # the time-up sign over the question
RED_TEXT = "#d93b41"
# Right and wrong marks: a light face over the answer and a badge with a drawn sign (the font
# has no ✗, and a sign drawn from bars needs no font at all).
RIGHT_FACE, RIGHT_BADGE = "#dcf5e5", "#19864c"
WRONG_FACE, WRONG_BADGE = "#fde3e3", "#e5484d"
# Progress tabs of answered questions (the controller colours the tab itself the same way).
TAB_RIGHT, TAB_WRONG = "#007a00", "#cc0000"
BADGES = ["#ff5757", "#26a397", "#c78400", "#7a5cfa"]
# Player colours read on the dark players panel and on the white result card alike.
PLAYER_COLORS = [[0.761, 0.529, 0.0, 1], [0.118, 0.639, 0.6, 1], [0.9, 0.36, 0.5, 1], [0.294, 0.643, 0.294, 1]]

CONTROLLER = "@GameController"
OVERLAYS = "@QuizOverlays"


def rect(pos=(0, 0), size=(100, 100), pivot=None, anchor_min=None, anchor_max=None):
    r = {"pos": list(pos), "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    if anchor_min:
        r["anchorMin"] = list(anchor_min)
        r["anchorMax"] = list(anchor_max)
    return r


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, 0], "size": [0, 0]}
# The layout is made at 720 x 1280 (centre at 0, 0). On a taller or wider screen the top level
# grows: what hangs from its top or bottom edge follows that edge, the rest stays centred.
TOP, BOTTOM = (0.5, 1), (0.5, 0)
HALF_HEIGHT = 640


def top(pos, size, pivot=None):
    """A rectangle placed as at `pos` on the 720 x 1280 layout, hanging from the top edge."""
    return rect((pos[0], pos[1] - HALF_HEIGHT), size, pivot, TOP, TOP)


def bottom(pos, size, pivot=None):
    return rect((pos[0], pos[1] + HALF_HEIGHT), size, pivot, BOTTOM, BOTTOM)


def obj(name, r=None, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if r is not None:
        o["rect"] = r
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(color, radius=0, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if radius:
        c["cornerRadius"] = radius
    c.update(extra)
    return c


def text(value="", size=32, color=INK, bold=False, align="middleCenter"):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if bold:
        c["bold"] = True
    if align != "middleCenter":
        c["alignment"] = align
    return c


def call(op, arg=None, target=CONTROLLER, component="OWLGameController"):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def hide(path):
    return {"target": path, "component": "GameObject", "op": "SetActive", "arg": False}


def bar(name, centre, length, angle, thickness):
    o = obj(name, rect(centre, (length, thickness)), [image("#ffffff", thickness / 2)])
    o["rotation"] = angle
    return o


def sign(kind, size):
    """A tick or a cross drawn from two white bars, for a badge `size` across."""
    k = size / 56.0
    t = 7 * k
    if kind == "right":
        return [bar("Short", (-9 * k, -4 * k), 17 * k, -45, t), bar("Long", (6 * k, 2 * k), 33 * k, 50, t)]
    return [bar("Down", (0, 0), 34 * k, -45, t), bar("Up", (0, 0), 34 * k, 45, t)]


def mark_badge(kind, pos, size):
    return obj("Badge", rect(pos, (size, size)), [image(RIGHT_BADGE if kind == "right" else WRONG_BADGE, size / 2)],
               sign(kind, size))


def tab_mark(kind):
    b = mark_badge(kind, (0, 0), 52)
    b["name"] = "MarkRight" if kind == "right" else "MarkWrong"
    b["components"] = [image(TAB_RIGHT if kind == "right" else TAB_WRONG, 26)]
    b["active"] = False
    return b


def answer_mark(kind, size):
    """MarkRight or MarkWrong: a face over the whole answer button and a badge at its right end."""
    name = "MarkRight" if kind == "right" else "MarkWrong"
    face = RIGHT_FACE if kind == "right" else WRONG_FACE
    return obj(name, rect((0, 0), size), [image(face, 26)],
               [mark_badge(kind, (size[0] / 2 - 42, 0), 56)], active=False)


def button(name, pos, size, label, fill, ink, clicks, radius=None, font=40):
    return obj(name, rect(pos, size), [
        image(fill, radius if radius is not None else size[1] / 2, raycast=True),
        {"type": "Button", "onClick": clicks,
         "highlightedColor": [0.93, 0.93, 0.93, 1], "pressedColor": [0.8, 0.8, 0.8, 1],
         "selectedColor": [1, 1, 1, 1]},
    ], [obj("Text", rect((0, 0), (size[0] - 30, size[1] - 10)), [text(label, font, ink, bold=True)])])


def overlay(name, children, alpha=0.9):
    # A full-screen dimmer that also swallows taps meant for the game below it.
    return obj(name, dict(FULL), [image([0.06, 0.08, 0.25, alpha], raycast=True, toScreenEdges=True)], children)


def card(pos, size):
    return obj("Card", rect(pos, size), [image(CARD, 36)])


def header():
    return [
        obj("Background", dict(FULL), [image(BG, toScreenEdges=True)], [
            obj("CircleA", rect((-300, 470), (520, 520)), [image([1, 1, 1, 0.05], 260)]),
            obj("CircleB", rect((330, -380), (600, 600)), [image([1, 1, 1, 0.04], 300)]),
        ]),
        # Narrower than the screen: the pause button sits at its right.
        obj("LevelTitle", top((0, 588), (520, 64)), [text("", 38, "#ffffff", bold=True)]),
    ]


def timer_and_bonus():
    timer = obj("TimerIcon", top((-262, 496), (104, 104)), [
        image(BG_DEEP, 52),
        {"type": "Animation", "clip": "anims/quiz_timeup", "playAutomatically": False},
    ], [
        # The face is wide enough that the seconds (up to two digits) lie on it, clear of the ring.
        obj("Ring", rect((0, 0), (92, 92)), [image(ACCENT, 46)]),
        obj("Face", rect((0, 0), (80, 80)), [image(BG_DEEP, 40)]),
        obj("Text", rect((0, 0), (88, 88)), [text("", 40, "#ffffff", bold=True)]),
        obj("BarBack", rect((0, -70), (120, 14)), [image(BG_DEEP, 7)]),
        obj("Bar", rect((0, -70), (120, 14)), [image(ACCENT, 7, fillMethod=1)]),
    ])
    bonus = obj("Bonus", top((236, 496), (168, 76)), [
        image(CORAL, 38),
        {"type": "Animation", "clip": "anims/quiz_bonus", "playAutomatically": False},
    ], [
        obj("Star", rect((-52, 0), (50, 50)), [image("#ffffff", sprite="images/star", preserveAspect=True)]),
        obj("Text", rect((20, 0), (110, 64)), [text("", 38, "#ffffff", bold=True)]),
    ])
    return [timer, bonus]


def progress_row():
    # The row slides by whole tabs so that the tab of the current question sits at the centre of
    # the strip: it hangs from its left edge, and every tab is one grid cell wide. It shows through
    # a window as wide as the whole tabs that fit across the screen (a scroll view that does not
    # scroll clips it there), with a cue at each end while tabs lie beyond.
    # An answered question's tab shows a tick or a cross over its number, as the answers do.
    tab = obj("Tab", rect((0, 0), (52, 52)), [image(INDIGO, 26)],
              [obj("Text", rect((0, 0), (52, 52)), [text("", 24, "#ffffff", bold=True)]),
               tab_mark("right"), tab_mark("wrong")])
    row = obj("ProgressObject", rect((0, 0), (1040, 52), pivot=(0, 0.5)), [
        {"type": "GridLayoutGroup", "cellSize": [52, 52], "childAlignment": "middleLeft"},
    ], [tab])
    window = obj("Window", rect((0, 0), (676, 64)), [
        {"type": "ScrollRect", "horizontal": False, "vertical": False},
        {"type": "OWLProgressWindow", "row": "@Canvas/ProgressStrip/Window/ProgressObject",
         "moreBefore": "@Canvas/ProgressStrip/MoreBefore", "moreAfter": "@Canvas/ProgressStrip/MoreAfter"},
    ], [row])
    marker = obj("CurrentMarker", rect((0, 0), (64, 64)), [image([1, 1, 1, 0.18], 32)])
    cues = [obj(name, rect((0, 0), (40, 64)), [text(glyph, 40, [1, 1, 1, 0.7], bold=True)], active=False)
            for name, glyph in (("MoreBefore", "‹"), ("MoreAfter", "›"))]
    strip = rect((0, 398 - HALF_HEIGHT), (0, 64), None, (0, 1), (1, 1))
    return obj("ProgressStrip", strip, None, [marker, window] + cues)


def question_card():
    return obj("QuestionPanel", rect((0, 168), (664, 372)), [
        image(CARD, 36, raycast=True),
        {"type": "Animation", "clip": "anims/quiz_question", "playAutomatically": False},
        {"type": "Button", "onClick": [call("ShowLargerImage")], "accessibleName": "放大圖片",
         "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.95, 0.95, 0.95, 1], "selectedColor": [1, 1, 1, 1],
         "disabledColor": [1, 1, 1, 1]},
    ], [
        obj("Text", rect((0, 104), (600, 140)), [text("", 36, INK, bold=True)]),
        obj("Image", rect((0, -36), (150, 150)), [image("#ffffff", preserveAspect=True, raycast=True)]),
        obj("Video", rect((0, -36), (150, 150)), [image(PALE, 16)]),
        # Room for two lines above the card's bottom edge.
        obj("Followup", rect((0, -144), (612, 76)), [text("", 26, INK_SOFT)]),
        # Over the question while the answer shows after the time ran out.
        obj("TimeUp", rect((0, 104), (300, 84)), [image(TIME_UP, 42)],
            [obj("Text", rect((0, 0), (280, 84)), [text("時間到", 44, "#ffffff", bold=True)])], active=False),
        obj("ButtonContinue", rect((0, -630), (340, 80)), [
            image(ACCENT, 44, raycast=True),
            {"type": "Button", "onClick": [call("SkipQuestion"), hide("@Canvas/QuestionPanel/ButtonContinue")],
             "highlightedColor": [1, 0.96, 0.85, 1], "pressedColor": [0.9, 0.85, 0.7, 1],
             "selectedColor": [1, 1, 1, 1]},
        ], [obj("Text", rect((0, 0), (300, 80)), [text("繼續 ▶", 40, INK, bold=True)])]),
        obj("ButtonShare", rect((250, -150), (100, 56)), [
            image(PALE, 28, raycast=True), {"type": "Button", "onClick": [call("shareScreenShot")], "accessibleName": "分享"},
        ]),
        loading(),
    ])


def loading():
    # Shown on the card while the question list comes from the web, the hint giving way to how
    # much has come once it starts to. Its button leaves for the menu, which ends the fetch; the
    # back key opens the pause, as everywhere in the quiz.
    menu = button("ButtonMenu", (0, -100), (320, 90), "主選單", INDIGO, "#ffffff", [call("MainMenu")], font=36)
    progress = {"type": "OWLListProgress", "controller": "@GameController", "label": "@Canvas/QuestionPanel/Loading/Hint"}
    return obj("Loading", rect((0, 0), (664, 372)), [image(CARD, 36, raycast=True), progress], [
        obj("Text", rect((0, 70), (600, 70)), [text("題目載入中…", 40, INK, bold=True)]),
        obj("Hint", rect((0, 10), (600, 44)), [text("正在從網路取得題目，請稍候", 26, INK_SOFT)]),
        menu,
    ], active=False)


def answer_buttons():
    # The longest answers take two lines: at 30 points two lines fit inside the card, clear of
    # the letter badge on the left and of the mark's badge on the right.
    out = []
    for i in range(4):
        out.append(obj("Answer%d" % i, rect((0, -74 - 98 * i), (648, 88)), [
            image(CARD, 26, raycast=True),
            {"type": "Animation", "playAutomatically": False},
            {"type": "Button", "onClick": [call("ChooseAnswer", i)],
             "highlightedColor": [0.9, 0.92, 1, 1], "pressedColor": [0.78, 0.82, 1, 1],
             "selectedColor": [1, 0.94, 0.66, 1], "disabledColor": [0.72, 0.74, 0.86, 0.55]},
        ], [
            # Drawn over the button's face (its selected and disabled looks too), under its texts.
            answer_mark("right", (648, 88)),
            answer_mark("wrong", (648, 88)),
            obj("Badge", rect((-280, 0), (62, 62)), [image(BADGES[i], 31)],
                [obj("Letter", rect((0, 0), (62, 62)), [text("ABCD"[i], 32, "#ffffff", bold=True)])]),
            obj("Text", rect((4, 0), (480, 88)), [text("", 30, INK, bold=True)]),
        ]))
    return out


def players_panel():
    rows = []
    for i in range(4):
        base = "@Canvas/PlayersObject/P%d" % i
        rows.append(obj("P%d" % i, rect((-300 + 200 * i, 0), (188, 76)), [image([0.09, 0.12, 0.35, 0.92], 22)], [
            obj("Name", rect((-36, 16), (108, 34)), [text("", 24, "#ffffff", bold=True, align="middleLeft")]),
            obj("Score", rect((50, 16), (76, 34)), [text("0", 26, ACCENT, bold=True, align="middleRight")]),
            obj("LivesBack", rect((-24, -18), (108, 16)), [image([0.03, 0.05, 0.2, 1], 8)]),
            obj("Lives", rect((-78, -18), (108, 16), pivot=(0, 0.5)), [image(CORAL, 8)]),
            # The lives as a count beside the bar (the controller keeps it up to date).
            obj("LivesCount", rect((56, -18), (56, 30)), [text("", 24, CORAL, bold=True, align="middleRight")]),
        ]))
    # Hangs from its left edge; the controller slides it so the current player's row is centred.
    # It sits clear of the continue button above and of the ad banner along the bottom edge.
    return obj("PlayersObject", bottom((-100, -546), (800, 76), pivot=(0, 0.5)), None, rows)


def players_marker():
    # A glow behind the centre of the players strip: the row that slides into it is the player
    # whose turn it is.
    return obj("CurrentPlayerMarker", bottom((0, -546), (208, 84)), [image([1, 0.79, 0.24, 0.55], 28)])


def start_screen():
    # The handle and its label move in an area kept SLIDER_INSET in from each end of the track,
    # so that "4 PLAYERS" and "1 PLAYERS" stay over the track; the label sits under the handle,
    # clear of the 玩家人數 heading above. The fill reaches from the track's own left end.
    inset = 80
    handle = obj("Handle", rect((0, 0), (64, 64)), [image(ACCENT, 32, raycast=True)], [
        obj("Text", rect((0, -60), (160, 44)), [text("1 PLAYERS", 26, INK, bold=True)]),
    ])
    inner = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, 0], "size": [-2 * inset, 0]}
    slider = obj("NumberOfPlayers", rect((0, -10), (440, 26)), [
        image(PALE, 13, raycast=True),
        {"type": "Slider", "minValue": 1, "maxValue": 4, "wholeNumbers": True, "value": 1, "accessibleName": "玩家人數",
         "fillRect": "@Canvas/StartScreen/NumberOfPlayers/FillArea/Fill",
         "handleRect": "@Canvas/StartScreen/NumberOfPlayers/HandleSlideArea/Handle",
         "onValueChanged": [call("SetNumberOfPlayers")]},
    ], [
        obj("FillArea", dict(inner), None, [
            obj("Fill", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pos": [0, 0], "size": [inset, 0], "pivot": [1, 0.5]},
                [image(INDIGO, 13)]),
        ]),
        obj("HandleSlideArea", dict(inner), None, [handle]),
    ])
    return overlay("StartScreen", [
        card((0, 20), (600, 640)),
        obj("Title", rect((0, 250), (540, 70)), [text("", 46, INK, bold=True)]),
        obj("Subtitle", rect((0, 170), (540, 50)), [text("準備好了嗎？", 32, INK_SOFT)]),
        obj("PlayersLabel", rect((0, 70), (540, 44)), [text("玩家人數", 30, INK, bold=True)]),
        slider,
        button("ButtonStart", (0, -200), (360, 110), "開始", CORAL, "#ffffff",
               [call("StartGame"), hide("@Canvas/StartScreen")], font=48),
    ], alpha=0.94)


def end_buttons(y, review_first=True):
    out = []
    if review_first:
        # Its click is wired by each scene: the review lives in the overlays drawn above.
        out.append(button("ButtonReview", (0, y), (380, 100), "答題回顧", ACCENT, INK, []))
        y -= 120
    return out + [
        button("ButtonRestart", (0, y), (380, 100), "再玩一次", INDIGO, "#ffffff", [call("Restart")]),
        button("ButtonMenu", (0, y - 120), (380, 100), "主選單", PALE, INK, [call("MainMenu")]),
    ]


def game_over_screen():
    return overlay("GameOverScreen", [
        card((0, 0), (580, 820)),
        obj("TextTitle", rect((0, 310), (520, 90)), [text("", 60, CORAL, bold=True)]),
        # Room above and below each line for larger text.
        obj("ScoreTexts", rect((0, 140), (520, 220)), None, [
            obj("TextScore", rect((0, 40), (520, 86)), [text("", 46, INK, bold=True)]),
            obj("TextHighScore", rect((0, -36), (520, 60)), [text("", 32, INK_SOFT)]),
        ]),
    ] + end_buttons(-60))


def victory_screen():
    rows = []
    for i in range(4):
        rows.append(obj("Row%d" % i, rect((30, 84 - 56 * i), (380, 52)), [text("", 30, INK, bold=True, align="middleLeft")], [
            obj("Score", rect((150, 0), (130, 52)), [text("", 30, INK, bold=True, align="middleRight")]),
            obj("WinnerIcon", rect((-228, 0), (44, 44)), [image("#ffffff", sprite="images/star", preserveAspect=True)]),
        ]))
    return overlay("VictoryScreen", [
        card((0, 0), (620, 1110)),
        obj("Medal", rect((0, 478), (124, 124)), [image("#ffffff", sprite="images/gold_medal", preserveAspect=True)]),
        obj("TextTitle", rect((0, 372), (560, 84)), [text("", 58, GREEN_TEXT, bold=True)]),
        # A draw among four players takes two lines.
        obj("TextResult", rect((0, 286), (560, 84)), [text("", 28, INK_SOFT)]),
        obj("ScoreTexts", rect((0, 48), (560, 400)), None, [
            obj("TextScore", rect((0, 150), (560, 76)), [text("", 46, INK, bold=True)]),
            obj("TextHighScore", rect((0, 92), (560, 44)), [text("", 30, INK_SOFT)]),
            obj("TextProgress", rect((0, 48), (560, 40)), [text("", 28, INK_SOFT)]),
            obj("Players", rect((0, -100), (520, 230)), None, rows),
        ]),
    ] + end_buttons(-240))


def hand_off_screen():
    # Between two players' turns, when the player asked for it: the whole screen is the button
    # that starts the next turn; the next question waits behind it.
    close = [hide("@Canvas/HandOffScreen")]
    return obj("HandOffScreen", dict(FULL), [
        image(BG_DEEP, raycast=True, toScreenEdges=True),
        {"type": "Button", "onClick": close, "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.95, 0.95, 0.95, 1],
         "selectedColor": [1, 1, 1, 1]},
    ], [
        card((0, 20), (600, 520)),
        obj("Text", rect((0, 150), (540, 90)), [text("", 56, INK, bold=True)]),
        obj("Hint", rect((0, 40), (520, 100)), [text("請把手機交給下一位玩家", 30, INK_SOFT)]),
        button("ButtonGo", (0, -120), (380, 110), "點一下開始", CORAL, "#ffffff", close, font=44),
    ], active=False)


def larger_image_screen():
    close = [hide("@Canvas/LargerImageScreen")]
    return obj("LargerImageScreen", dict(FULL), [
        image([0.06, 0.08, 0.25, 0.95], raycast=True, toScreenEdges=True), {"type": "Button", "onClick": close},
    ], [
        obj("Frame", rect((0, 60), (600, 600)), [image(CARD, 40)]),
        obj("Image", rect((0, 60), (500, 500)), [image("#ffffff", preserveAspect=True)]),
        obj("Video", rect((0, 60), (500, 500)), [image(PALE, 24)]),
        button("ButtonClose", (0, -380), (300, 96), "關閉", PALE, INK, close),
    ])


def error_screen():
    return overlay("XmlErrorScreen", [
        card((0, 40), (580, 520)),
        obj("Title", rect((0, 210), (520, 70)), [text("題目載入失敗", 48, CORAL, bold=True)]),
        obj("Text", rect((0, 60), (520, 180)), [text("", 30, INK)]),
        button("ButtonMenu", (0, -120), (360, 100), "主選單", INDIGO, "#ffffff", [call("MainMenu")]),
    ], alpha=0.94)


def controller():
    players = []
    for i in range(4):
        base = "@Canvas/PlayersObject/P%d" % i
        players.append({"name": "玩家%d" % (i + 1), "nameText": base + "/Name", "scoreText": base + "/Score",
                        "livesBar": base + "/Lives", "color": PLAYER_COLORS[i]})
    return obj("GameController", None, [
        {"type": "AudioSource"},
        # No icon here: it applies the sound setting switched in the menus to this source.
        {"type": "OWLToggleSound"},
        {"type": "OWLGameController",
         "players": players,
         "numberOfPlayers": 1,
         "questionObject": "@Canvas/QuestionPanel",
         "answerObjects": ["@Canvas/Answer%d" % i for i in range(4)],
         "questionsPerGroup": 2,
         # A flawless game asks two questions of each of the five bonus levels.
         "questionLimit": 10,
         "bonusObject": "@Canvas/Bonus",
         "startCanvas": "@Canvas/StartScreen",
         "gameOverCanvas": "@Canvas/GameOverScreen",
         "victoryCanvas": "@Canvas/VictoryScreen",
         "largerImageCanvas": "@Canvas/LargerImageScreen",
         "xmlLoadErrorCanvas": "@Canvas/XmlErrorScreen",
         "handOffCanvas": "@Canvas/HandOffScreen",
         "mainMenuLevelName": "ZW_LevelSelect",
         "animationShow": "anims/quiz_show",
         "animationHide": "anims/quiz_hide",
         "animationCorrect": "anims/quiz_correct",
         "animationWrong": "anims/quiz_wrong",
         "animationQuestion": "anims/quiz_question",
         "soundQuestion": "sounds/question",
         "soundCorrect": "sounds/correct",
         "soundWrong": "sounds/wrong",
         "soundTimeUp": "sounds/timeup",
         "soundGameOver": "sounds/gameover",
         "soundVictory": "sounds/victory"},
    ])


def prefab():
    canvas = obj("Canvas", dict(FULL), None,
                 header() + timer_and_bonus() + [progress_row(), question_card()] + answer_buttons() +
                 [players_marker(), players_panel(), start_screen(), game_over_screen(), victory_screen(), larger_image_screen(),
                  hand_off_screen(), error_screen()])
    events = obj("EventSystem", None, [{"type": "EventSystem"}])
    # The player's text size and motion settings, applied as the scene wakes.
    settings = obj("Settings", None, [{"type": "PlayerSettings"}])
    root = obj("QuizLevel", dict(FULL), None, [canvas, events, settings, controller()])
    root["tag"] = "Untagged"
    root["children"][3]["tag"] = "GameController"
    return root


def pause_button():
    return obj("PauseButton", top((300, 588), (76, 76)), [
        image([1, 1, 1, 0.22], 38, raycast=True),
        {"type": "Button", "onClick": [{"target": "@.", "component": "OWLPauseMenu", "op": "Open"}], "accessibleName": "暫停",
         "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.8, 0.8, 0.8, 1], "selectedColor": [1, 1, 1, 1]},
    ], [obj("Label", rect((0, 2), (76, 76)), [text("II", 34, "#ffffff", bold=True)])])


def review_row():
    # One question of the review: its number and mark on the left, then the question, what was
    # picked, the right answers and the follow-up. Rows are selectable so that keys scroll them.
    def badge(kind):
        b = mark_badge(kind, (-284, 44), 48)
        b["name"] = "MarkRight" if kind == "right" else "MarkWrong"
        b["active"] = False
        return b
    return obj("Row", rect((0, 0), (640, 300)), [
        image(CARD, 24, raycast=True),
        {"type": "Selectable", "highlightedColor": [1, 1, 1, 1], "pressedColor": [1, 1, 1, 1],
         "selectedColor": [1, 0.96, 0.82, 1]},
    ], [
        obj("Number", rect((-284, 112), (48, 48)), [image(INDIGO, 24)],
            [obj("Text", rect((0, 0), (48, 48)), [text("", 24, "#ffffff", bold=True)])]),
        badge("right"),
        badge("wrong"),
        obj("Question", rect((24, 106), (552, 80)), [text("", 26, INK, bold=True, align="upperLeft")]),
        obj("Picked", rect((24, 28), (552, 70)), [text("", 24, INK, align="middleLeft")]),
        obj("Right", rect((24, -34), (552, 40)), [text("", 24, GREEN_TEXT, bold=True, align="middleLeft")]),
        obj("Followup", rect((24, -100), (552, 70)), [text("", 24, INK_SOFT, align="upperLeft")]),
    ], active=False)


def review_screen():
    content = obj("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, 0], "size": [0, 0]}, [
        {"type": "GridLayoutGroup", "cellSize": [640, 300], "spacing": [0, 16], "paddingTop": 12, "paddingBottom": 12,
         "childAlignment": "upperCenter", "fitHeight": True},
    ], [review_row()])
    return obj("ReviewScreen", dict(FULL), [image(BG_DEEP, raycast=True, toScreenEdges=True)], [
        obj("Title", top((0, 570), (560, 76)), [text("答題回顧", 48, "#ffffff", bold=True)]),
        obj("Summary", top((0, 508), (560, 44)), [text("", 28, ACCENT, bold=True)]),
        # As tall as the screen leaves between the summary and the close button.
        obj("List", rect((0, -4), (680, 932 - 2 * HALF_HEIGHT), None, BOTTOM, TOP), [
            image([1, 1, 1, 0.06], 24, raycast=True),
            {"type": "ScrollRect", "content": "@ReviewScreen/List/Content", "horizontal": False, "vertical": True},
            {"type": "KeyScroll", "step": 316},
        ], [content]),
        dict(button("ButtonClose", (0, -540), (320, 84), "關閉", PALE, INK, [hide("@ReviewScreen")], font=36),
             rect=bottom((0, -540), (320, 84))),
    ], active=False)


def pause_screen():
    resume = {"target": "@.", "component": "OWLPauseMenu"}
    return obj("PauseScreen", dict(FULL), [image(BG_DEEP, raycast=True, toScreenEdges=True)], [
        card((0, 20), (560, 620)),
        obj("Title", rect((0, 240), (500, 90)), [text("暫停一下", 54, INK, bold=True)]),
        button("ButtonContinue", (0, 90), (380, 100), "繼續", CORAL, "#ffffff", [dict(resume, op="Continue")]),
        button("ButtonRestart", (0, -30), (380, 100), "重新開始", INDIGO, "#ffffff", [dict(resume, op="Restart")]),
        button("ButtonMenu", (0, -150), (380, 100), "主選單", PALE, INK, [dict(resume, op="MainMenu")]),
    ], active=False)


def overlays():
    """Drawn after the rest of a quiz scene, so that the pause covers the question card and any
    screen of the scene, and the review covers the end screens."""
    root = obj("QuizOverlays", dict(FULL), [
        {"type": "OWLPause", "pauseOnStart": False},
        {"type": "OWLPauseMenu", "pauseScreen": "@PauseScreen", "firstButton": "@PauseScreen/ButtonContinue",
         "reviewScreen": "@ReviewScreen"},
        {"type": "OWLAnswerReview", "reviewScreen": "@ReviewScreen", "content": "@ReviewScreen/List/Content",
         "rowTemplate": "@ReviewScreen/List/Content/Row", "summary": "@ReviewScreen/Summary",
         "closeButton": "@ReviewScreen/ButtonClose"},
        # A list dropped on the window (or picked in the browser) during a game plays at once.
        {"type": "OWLListDrop"},
    ], [pause_button(), review_screen(), pause_screen()])
    return root


def review_click():
    return [{"target": OVERLAYS, "component": "OWLAnswerReview", "op": "Show"}]


def level_titles(root):
    """The title of every level, in level order, from the level list beside the question lists
    (tools/check-content.py checks them against the level buttons' labels)."""
    with open(os.path.join(root, "assets/questions/levels.json"), encoding="utf-8") as f:
        levels = sorted(json.load(f)["levels"], key=lambda l: l["level"])
    titles = [l["title"] for l in levels]
    if len(titles) != LEVELS:
        sys.exit("levels.json lists %d levels, not %d" % (len(titles), LEVELS))
    return titles


def review_wiring():
    return {
        "Canvas/GameOverScreen/ButtonReview:Button.onClick": review_click(),
        "Canvas/VictoryScreen/ButtonReview:Button.onClick": review_click(),
    }


def scene(level, title):
    return {"objects": [{
        "prefab": "QuizLevel",
        "set": dict({
            "GameController:OWLGameController.questions": "questions/ZW_Game%d.xml" % level,
            "Canvas/LevelTitle:Text.text": title,
            "Canvas/StartScreen/Title:Text.text": title,
        }, **review_wiring()),
    }, {"prefab": "QuizOverlays"}]}


def custom_list_scene():
    # A list the player brings may be large and come over a slow phone network: it has 20 s to
    # arrive (a level's list keeps its scene's limit), and one that runs out of time says so.
    # Each line of its error screen comes with words for the list's author.
    return {"objects": [{
        "prefab": "QuizLevel",
        "set": dict({
            "GameController:OWLGameController.xmlLoadTimeout": 20,
            "GameController:OWLGameController.xmlTimedOutMessage": "題目下載太慢，請稍後再試",
            "GameController:OWLGameController.explainListErrors": True,
        }, **review_wiring()),
        "children": [obj("CustomList", components=[{
            "type": "OWLCustomList",
            "controller": "@QuizLevel/GameController",
            "titleLabels": ["@QuizLevel/Canvas/LevelTitle", "@QuizLevel/Canvas/StartScreen/Title"],
        }])],
    }, {"prefab": "QuizOverlays"}]}


def dump(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.dirname(here))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    files = {os.path.join("assets/prefabs", "QuizLevel.json"): dump(prefab()),
             os.path.join("assets/prefabs", "QuizOverlays.json"): dump(overlays())}
    titles = level_titles(args.root)
    for level in range(1, LEVELS + 1):
        files[os.path.join("assets/scenes", "ZW_Game%d.json" % level)] = dump(scene(level, titles[level - 1]))
    files[os.path.join("assets/scenes", "ZW_CustomList.json")] = dump(custom_list_scene())

    stale = []
    for rel, content in files.items():
        path = os.path.join(args.root, rel)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == content
        except OSError:
            same = False
        if args.check:
            if not same:
                stale.append(rel)
        elif not same:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    print("%s %d files" % ("checked" if args.check else "wrote", len(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

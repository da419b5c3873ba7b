#!/usr/bin/env bash
# Copies the pictures of the question lists and the matching game from the Twemoji set
# (npm package emoji-datasource-twitter, 64 px PNGs) into assets/images/ under readable
# names. The package goes into a temporary folder that is removed afterwards; only the
# chosen PNGs are kept (and committed). Licence and credit: CREDITS.md.
#
# Usage: tools/fetch-images.sh            (needs npm and python3)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGE=emoji-datasource-twitter
VERSION=16.0.0
out=assets/images

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
npm install --prefix "$tmp" --no-save --no-package-lock --no-audit --no-fund --loglevel=error \
    "$PACKAGE@$VERSION" >/dev/null
pkg="$tmp/node_modules/$PACKAGE"
mkdir -p "$out"

# asset name (file assets/images/<name>.png)   emoji short name in the package
python3 - "$pkg" "$out" <<'EOF'
import json, shutil, sys
pkg, out = sys.argv[1], sys.argv[2]
CHOSEN = """
umbrella            umbrella_with_rain_drops
soccer_ball         soccer
tangerine           tangerine
doughnut            doughnut
lotus               lotus
maple_leaf          maple_leaf
bicycle             bike
ambulance           ambulance
watermelon          watermelon
pineapple           pineapple
cherries            cherries
television          tv
radio               radio
panda               panda_face
koala               koala
rainbow             rainbow
lightning           zap
tornado             tornado
light_bulb          bulb
flashlight          flashlight
broccoli            broccoli
eggplant            eggplant
sunglasses          dark_sunglasses
shark               shark
crocodile           crocodile
keyboard            keyboard
coconut             coconut
ramen               ramen
hamburger           hamburger
lollipop            lollipop
clapping_hands      clap
mobile_phone        iphone
trumpet             trumpet
octopus             octopus
crab                crab
jellyfish           jellyfish
gold_medal          first_place_medal
strawberry          strawberry
red_envelope        red_envelope
kite                kite
rocket              rocket
firecracker         firecracker
kitchen_knife       knife
chopsticks          chopsticks
paperclip           paperclip
pushpin             pushpin
necktie             necktie
gem                 gem
kimono              kimono
high_speed_train    bullettrain_side
cat                 cat
fish                fish
dog                 dog
bone                bone
cow                 cow
milk                glass_of_milk
chicken             chicken
sunrise             sunrise_over_mountains
bee                 bee
honey               honey_pot
sheep               sheep
yarn                yarn
spider              spider
spider_web          spider_web
monkey              monkey_face
banana              banana
rabbit              rabbit
carrot              carrot
mouse               mouse
cheese              cheese_wedge
frog                frog
car                 car
fuel_pump           fuelpump
airplane            airplane
luggage             luggage
doctor              health_worker
hospital            hospital
teacher             teacher
school              school
ship                ship
anchor              anchor
train               steam_locomotive
station             station
toothbrush          toothbrush
tooth               tooth
key                 key
lock                lock
pencil              pencil2
notebook            notebook
rain_cloud          rain_cloud
shoe                athletic_shoe
socks               socks
cake                birthday
gift                gift
baby                baby
baby_bottle         baby_bottle
fire                fire
fire_engine         fire_engine
goal_net            goal_net
envelope            envelope
postbox             postbox
teapot              teapot
tea                 tea
snowman             snowman_without_snow
snowflake           snowflake
moon                crescent_moon
star                star
bird                bird
nest                nest_with_eggs
"""
with open(f"{pkg}/emoji.json", encoding="utf-8") as f:
    by_short = {s: e for e in json.load(f) for s in e["short_names"]}
missing = []
for line in CHOSEN.strip().splitlines():
    name, short = line.split()
    e = by_short.get(short)
    if not e or not e.get("has_img_twitter"):
        missing.append(short)
        continue
    shutil.copyfile(f"{pkg}/img/twitter/64/{e['image']}", f"{out}/{name}.png")
if missing:
    sys.exit("not in the package: " + " ".join(missing))
print(f"{len(CHOSEN.strip().splitlines())} pictures in {out}/")
EOF

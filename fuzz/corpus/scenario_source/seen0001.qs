# Variables and expressions. Bank 0 (V[0]-V[9999]) is saved with the game,
# bank 1 (V[10000]-V[19999]) lives in the system save and survives the game,
# bank 2 (V[20000]-V[29999]) is scratch.

.define SUM V[100]
.define I V[101]
.define RUNS V[10000]      # how often this scenario ran, ever
.define DICE V[20000]

    # SUM = 1 + 2 + ... + 10
    result SUM
    set 0
    result I
    set 1
loop:
    result SUM
    add_var I
    result I
    add 1
    if I <= 10 else done
    jump loop
done:
    if SUM == 55 else wrong
    text "1 から 10 までの和は 55 です。"
    page_wait
    jump persistent
wrong:
    text "計算が合いません。"
    page_wait

persistent:
    result RUNS
    add 1                   # written through to the system save at once
    if RUNS == 1 else again
    text "この場面は初めてです。"
    page_wait
    jump dice
again:
    text "この場面は前にも見ました。"
    page_wait

dice:
    result DICE
    random 6
    if DICE >= 1 && DICE <= 6 else bad_dice
    text "さいころを振りました。"
    page_wait
    return_scenario
bad_dice:
    text "さいころが壊れています。"
    page_wait
    return_scenario

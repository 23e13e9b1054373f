# The music's file is not on the disc: the disc-error dialog asks, and the
# script goes on meanwhile; 終了する ends the game.
.define N V[100]
    bgm_loop 0, 0
count:
    result N
    add 1
    wait 100
    jump count

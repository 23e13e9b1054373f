# A channel given as the immediate 3 is channel 3; given by a variable holding
# 3 it is channel 2 (variables count channels from 1).
.define CH V[100]
    se_loop "LOW", 3
    result CH
    set 3
    se_loop "HIGH", CH
done:
    wait 1000000
    jump done
